#include "mission/ad_calls.h"

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace sp::game::ads {

void ShowSequence(World&, int sequence) { log::info("ad request: sequence {}", sequence); }
void ShowBanner(World&) { log::info("ad request: banner"); }
void ShowRectBanner(World&) { log::info("ad request: show rectangle banner"); }
void HideRectBanner(World&) { log::info("ad request: hide rectangle banner"); }

void LogEvent(World& world, const std::string& name) {
    world.analytics().custom_event(name);
    // The event-log channel is skipped on small devices.
    if (world.device().system_memory_mb() > 1000) world.analytics().log_event(name);
}

void ResetDoublerCounter() {}

void CustomEvent(World& world, const std::string& name) { world.analytics().custom_event(name); }

}  // namespace sp::game::ads
