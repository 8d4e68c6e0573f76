#pragma once
// The mission's calls into the ad manager, through its live instance. A run without an ad
// manager (a test world, say) skips them; a failure inside one is the caller's to guard.

#include <string>

namespace sp {
class World;
}

namespace sp::game::ads {

void ShowSequence(World& world, int sequence);
void ShowBanner(World& world);
void ShowRectBanner(World& world);
void HideRectBanner(World& world);
// Custom analytics always, the event log on larger devices (the ad manager's LogEvent).
void LogEvent(World& world, const std::string& name);
void ResetDoublerCounter();

}  // namespace sp::game::ads
