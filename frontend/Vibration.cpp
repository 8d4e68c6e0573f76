#include "frontend/Vibration.h"

#include "engine/core/world.h"
#include "engine/device/device.h"

namespace sp::game {

void Vibration::Vibrate(World& world, long milliseconds) {
    world.device().vibrate(milliseconds);
}

// The platform default for a bare request.
void Vibration::Vibrate(World& world) { world.device().vibrate(500); }

void Vibration::Vibrate(World& world, const std::vector<long>& pattern, int repeat) {
    // One buzz per "on" span of the pattern (odd entries); repeating is left to the platform.
    for (std::size_t i = 1; i < pattern.size(); i += 2) world.device().vibrate(pattern[i]);
    (void)repeat;
}

void Vibration::Cancel(World&) {}

}  // namespace sp::game
