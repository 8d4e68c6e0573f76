/*
 * Sends both event channels through one record function, which keeps the event in memory and, if a
 * path was given, appends it to a file as one line of JSON.
 */
#include "engine/analytics/analytics.h"

#include <fstream>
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
    // With 5000 events kept, the first 500 have just gone, so this one becomes number 4501. It is
    // stored before the file is touched, so a failed open loses only the file's line.
    events_.push_back({service, name});
    if (path_.empty()) return;
    std::ofstream out(path_, std::ios::app);
    if (!out) {
        log::warn("analytics: cannot append to {}", path_);
        return;
    }
    out << nlohmann::json{{"service", service}, {"name", name}}.dump() << '\n';
}

}  // namespace sp
