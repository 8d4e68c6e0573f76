#pragma once
// The mission's and the menu record's calls into the ad manager, in one place. Until the ad
// manager is part of the build these only record the request in the log (and send logged
// events to analytics the way the ad manager does), so every caller already names the right
// call.

#include <string>

namespace sp {
class World;
}

namespace sp::game::ads {

void ShowSequence(World& world, int sequence);
void ShowBanner(World& world);
void ShowRectBanner(World& world);
void HideRectBanner(World& world);
void LogEvent(World& world, const std::string& name);
void ResetDoublerCounter();
// Sends an analytics custom event.
void CustomEvent(World& world, const std::string& name);

}  // namespace sp::game::ads
