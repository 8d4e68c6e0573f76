#include "frontend/Vibration.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "names/store_keys.h"

namespace sp::game {

bool Vibration::IsOff(World& world) { return keys::read(world.store(), keys::isVibrationOff) != 0; }

void Vibration::Vibrate(World& world, long milliseconds) {
    if (IsOff(world)) return;
    world.device().vibrate(milliseconds);
}

// The platform default for a bare request.
void Vibration::Vibrate(World& world) { Vibrate(world, 500); }

void Vibration::Vibrate(World& world, const std::vector<long>& pattern, int repeat) {
    if (IsOff(world)) return;
    // One buzz per "on" span of the pattern (odd entries); repeating is left to the platform.
    for (std::size_t i = 1; i < pattern.size(); i += 2) world.device().vibrate(pattern[i]);
    (void)repeat;
}

void Vibration::Cancel(World&) {}

void Vibration::Switch(World& world, bool on) {
    keys::write(world.store(), keys::isVibrationOff, on ? 0 : 1);
    // A short buzz says it is on; switching off stays still.
    Vibrate(world, kSwitchFeedbackMs);
}

}  // namespace sp::game
