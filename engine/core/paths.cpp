/*
 * Works out the content directory anew on each call, so a changed override or environment variable
 * takes effect at once; only the installed location is looked up once and kept.
 */
#include "engine/core/paths.h"

#include <cstdlib>
#include <system_error>

namespace sp {

namespace {
std::filesystem::path& chosen() {
    static std::filesystem::path dir;
    return dir;
}
// An installed game keeps its content at ../share/strikepoint/content from its binary.
std::filesystem::path installed_content() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Two parents up from the binary: /usr/bin/strikepoint gives /usr/share/strikepoint/content.
    std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "strikepoint" / "content";
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
}
}  // namespace

void set_content_dir(const std::filesystem::path& dir) { chosen() = dir; }

std::filesystem::path content_dir() {
    if (!chosen().empty()) return chosen();
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("STRIKEPOINT_CONTENT_DIR"); env && *env) return env;
    static const std::filesystem::path installed = installed_content();
    return installed.empty() ? std::filesystem::path(SP_CONTENT_DIR) : installed;
}

// An absolute name replaces the directory altogether, as the path operator/ does.
std::filesystem::path content_path(const std::string& name) { return content_dir() / name; }

}  // namespace sp
