#include "engine/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace sp {

Analytics::Analytics(std::string log_path) : path_(std::move(log_path)) {}

void Analytics::custom_event(const std::string& name) { record("custom", name); }

void Analytics::check_dependencies() {
    dependencies_ready_ = true;
    log::info("analytics: event log dependencies available");
}

void Analytics::log_event(const std::string& name) {
    if (!collection_) return;
    record("eventlog", name);
}

void Analytics::record(const std::string& service, const std::string& name) {
    // Dropped a tenth at a time, so a full list costs one move per few hundred events.
    if (events_.size() >= kKeptEvents) events_.erase(events_.begin(), events_.begin() + kKeptEvents / 10);
    events_.push_back({service, name});
    if (path_.empty()) return;
    std::string why;
    if (!append_line(nlohmann::json{{"service", service}, {"name", name}}.dump() + "\n", why) && !warned_) {
        warned_ = true;
        log::warn("analytics: not appending to {}: {}", path_, why);
    }
}

// Never through a link, and only to a regular file of this user's: the log must not grow
// whatever file a link names.
bool Analytics::append_line(const std::string& line, std::string& why) const {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (!ok) why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) why = "it is not a regular file";
    else if (st.st_uid != geteuid()) why = "it belongs to another user";
    ok = why.empty();
    if (ok && ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        why = std::strerror(errno);
        ok = false;
    }
    close(fd);
    return ok;
}

}  // namespace sp
