#include "frontend/Vibration.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace sp::game {

void Vibration::Vibrate(World& world, long milliseconds) {
    log::debug("vibrate {} ms", milliseconds);
    world.device().vibrate();
}

void Vibration::Vibrate(World& world) { world.device().vibrate(); }

void Vibration::Vibrate(World& world, const std::vector<long>& pattern, int repeat) {
    if (!pattern.empty()) world.device().vibrate();
}

void Vibration::Cancel(World&) {}

}  // namespace sp::game
