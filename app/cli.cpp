#include "app/cli.h"

#include <cstdio>

namespace sp::app {
int run(int, char**) {
    std::puts("strikepoint");
    return 0;
}
}  // namespace sp::app
