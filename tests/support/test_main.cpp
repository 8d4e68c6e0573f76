#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    sp::log::set_console(false);
    return RUN_ALL_TESTS();
}
