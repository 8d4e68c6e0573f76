/*
 * Resolves the content directory afresh on each call, so a new override or environment value
 * affects the next lookup but not paths already returned.
 */
#include "engine/core/paths.h"

#include <cstdlib>

namespace sp {

namespace {
std::filesystem::path& chosen() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

void set_content_dir(const std::filesystem::path& dir) { chosen() = dir; }

std::filesystem::path content_dir() {
    if (!chosen().empty()) return chosen();
    // An empty variable counts as unset.
    if (const char* env = std::getenv("STRIKEPOINT_CONTENT_DIR"); env && *env) return env;
    return SP_CONTENT_DIR;
}

std::filesystem::path content_path(const std::string& name) { return content_dir() / name; }

}  // namespace sp
