/*
 * Starts the dependency check at once and reads its result from a callback posted to the next
 * frame. That callback switches collection on or off before it reports the status, so on_complete
 * sees the final state.
 */
#include "services/analytics/event_log_startup.h"

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "services/common/next_frame.h"

namespace sp::game {

const char* to_string(DependencyStatus s) { return s == DependencyStatus::Available ? "Available" : "Unavailable"; }

void start_event_log_analytics(World& world, bool debug_log, std::function<void(DependencyStatus)> on_complete) {
    world.analytics().check_dependencies();
    // The result is read once, with no retry: dependencies not ready when this callback runs count
    // as Unavailable.
    post_next_frame(world, [&world, debug_log, on_complete = std::move(on_complete)] {
        Analytics& analytics = world.analytics();
        auto status = analytics.dependencies_ready() ? DependencyStatus::Available : DependencyStatus::Unavailable;
        if (status == DependencyStatus::Available) {
            if (debug_log) log::info_text("Enabling data collection.");
            analytics.set_collection_enabled(true);
        } else {
            if (debug_log) log::error("Could not resolve all event log dependencies: {}", to_string(status));
            analytics.set_collection_enabled(false);
        }
        // An empty on_complete is allowed and skipped.
        if (on_complete) on_complete(status);
    });
}

}  // namespace sp::game
