#pragma once
// One call to make the device vibrate. The device decides what that means on its platform;
// the headless device records the request. Nothing buzzes while the player has switched
// vibration off ("isVibrationOff").

#include <vector>

namespace sp {
class World;
}

namespace sp::game {

struct Vibration {
    static void Vibrate(World& world, long milliseconds);
    static void Vibrate(World& world);
    static void Vibrate(World& world, const std::vector<long>& pattern, int repeat);
    static void Cancel(World& world);
    static bool IsOff(World& world);
    // The settings' switch: stores the choice and buzzes once when it is on.
    static void Switch(World& world, bool on);
    static constexpr long kSwitchFeedbackMs = 20;
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
};

}  // namespace sp::game
