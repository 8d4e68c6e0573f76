#include "engine/core/paths.h"

#include <cstdlib>

namespace sp {

std::filesystem::path content_dir() {
    if (const char* env = std::getenv("STRIKEPOINT_CONTENT_DIR"); env && *env) return env;
    return SP_CONTENT_DIR;
}

std::filesystem::path content_path(const std::string& name) { return content_dir() / name; }

}  // namespace sp
