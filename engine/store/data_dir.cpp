/*
 * Works out the player's data directory, creates it and locks it against a second process.
 * resolve_data_dir only combines the values it is given, and data_dir feeds it the environment.
 * ensure_data_dir should come before claim_data_dir, which opens the directory and cannot create
 * it.
 */
#include "engine/store/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace sp {

namespace fs = std::filesystem;

fs::path resolve_data_dir(const std::string& explicit_dir, const char* xdg_data_home, const char* home) {
    if (!explicit_dir.empty()) return explicit_dir;
    // An empty variable counts as unset. With "data" here and a home of /home/u, the relative path
    // is skipped and the result is /home/u/.local/share/strikepoint.
    if (xdg_data_home && *xdg_data_home && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / "strikepoint";
    if (home && *home) return fs::path(home) / ".local" / "share" / "strikepoint";
    return {};
}

fs::path data_dir(const std::string& explicit_dir) {
    const char* home = std::getenv("HOME");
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
    // A failed creation short-circuits the test, so is_directory cannot overwrite the error that
    // the message reports.
    if (ec || !fs::is_directory(dir, ec)) {
        log::error("data directory: cannot create '{}': {}", dir.string(), ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

DataDirClaim claim_data_dir(const fs::path& dir, std::string& why) {
    // Held for the process's life: the descriptors are never closed.
    static std::mutex mutex;
    static std::map<std::string, int> held;
    std::error_code ec;
    // Different spellings of one existing directory, such as through a link or "..", give the same
    // key.
    fs::path canonical = fs::weakly_canonical(dir, ec);
    const std::string key = (ec ? dir : canonical).string();
    std::lock_guard<std::mutex> lock(mutex);
    // A flock lock belongs to the open descriptor, so opening and locking again would conflict
    // with this process's own lock and report InUse.
    if (held.count(key)) return DataDirClaim::Held;
    int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return DataDirClaim::Unlockable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) return DataDirClaim::InUse;
        why = std::strerror(err);
        return DataDirClaim::Unlockable;
    }
    held[key] = fd;
    return DataDirClaim::Held;
}

std::string data_dir_in_use_message(const fs::path& dir) {
    return "data folder " + dir.string() + " is in use by another copy of the game";
}

}  // namespace sp
