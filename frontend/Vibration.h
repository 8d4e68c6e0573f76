#pragma once
// One call to make the device vibrate. The device decides what that means on its platform;
// the headless device records the request.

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
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
};

}  // namespace sp::game
