/*
 * Works out the directory for the player's data and creates it on request. data_dir gathers the
 * environment and leaves the choice to resolve_data_dir, which touches neither environment nor
 * disk; an empty result is reported by ensure_data_dir.
 */
#include "engine/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace sp {

namespace fs = std::filesystem;

fs::path resolve_data_dir(const std::string& explicit_dir, const char* xdg_data_home, const char* home) {
    if (!explicit_dir.empty()) return explicit_dir;
    if (xdg_data_home && *xdg_data_home && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / "strikepoint";
    if (home && *home) return fs::path(home) / ".local" / "share" / "strikepoint";
    return {};
}

fs::path data_dir(const std::string& explicit_dir) {
    const char* home = std::getenv("HOME");
    // pw_dir points into storage a later getpwuid may overwrite, so it is turned into a path right
    // away.
    if (!home || !*home)
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    return resolve_data_dir(explicit_dir, std::getenv("XDG_DATA_HOME"), home);
}

bool ensure_data_dir(const fs::path& dir) {
    if (dir.empty()) {
        log::error("data directory: neither $XDG_DATA_HOME nor $HOME is set; pass --data-dir DIR");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories also returns false for a directory that already exists, so its result is
    // ignored and ec decides.
    if (ec || !fs::is_directory(dir, ec)) {
        log::error("data directory: cannot create '{}': {}", dir.string(), ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

}  // namespace sp
