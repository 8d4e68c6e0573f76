#pragma once
// The two analytics channels: custom events (by name) and the event log (dependency check,
// collection switch, events by name). Recorded locally as JSON lines and in memory.

#include <string>
#include <vector>

namespace sp {

struct AnalyticsEvent {
    std::string service;  // "custom" or "eventlog"
    std::string name;
};

class Analytics {
public:
    // Appends JSON lines to this file (never through a link); empty path records in memory only.
    explicit Analytics(std::string log_path = "");
    virtual ~Analytics() = default;

    void custom_event(const std::string& name);

    // Event log channel. Events sent before the dependency check completed are still recorded
    // locally; collection off drops them. Virtual so a test can stand in a failing service.
    virtual void check_dependencies();
    bool dependencies_ready() const { return dependencies_ready_; }
    void set_collection_enabled(bool on) { collection_ = on; }
    bool collection_enabled() const { return collection_; }
    virtual void log_event(const std::string& name);

    // The latest deliveries, oldest first; bounded so a long session of play cannot grow
    // without limit (the JSON-lines file keeps them all).
    static constexpr std::size_t kKeptEvents = 5000;
    const std::vector<AnalyticsEvent>& events() const { return events_; }

private:
    void record(const std::string& service, const std::string& name);
    bool append_line(const std::string& line, std::string& why) const;
    std::string path_;
    // A log that cannot be appended to is said once a run, not once an event.
    bool warned_ = false;
    bool dependencies_ready_ = false;
    bool collection_ = true;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace sp
