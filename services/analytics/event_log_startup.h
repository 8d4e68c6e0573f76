#pragma once
// Start-up of the event-log analytics service: its dependency check runs asynchronously and,
// once it completes, switches collection on, or leaves it off when the check failed.

#include <functional>

#include "engine/core/world.h"

namespace sp::game {

enum class DependencyStatus { Unavailable, Available };
const char* to_string(DependencyStatus s);

// `on_complete` runs in a later frame with the result. With `debug_log`, the outcome is logged.
void start_event_log_analytics(World& world, bool debug_log, std::function<void(DependencyStatus)> on_complete);

}  // namespace sp::game
