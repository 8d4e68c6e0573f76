/*
 * Looks the ad manager up afresh on every call and skips the call when there is none, so callers
 * need no check of their own. Event logging and the doubler counter need no instance and take
 * effect regardless.
 */
#include "mission/ad_calls.h"

#include "services/ads/ad_manager.h"
#include "services/analytics/events.h"

namespace sp::game::ads {

void ShowSequence(World& world, int sequence) {
    if (AdManager* m = AdManager::Instance(world)) m->ShowSequence(sequence);
}
void ShowBanner(World& world) {
    if (AdManager* m = AdManager::Instance(world)) m->ShowBanner();
}
void ShowRectBanner(World& world) {
    if (AdManager* m = AdManager::Instance(world)) m->ShowAdmobBannerRectangle();
}
void HideRectBanner(World& world) {
    if (AdManager* m = AdManager::Instance(world)) m->HideAdmobBannerRectangle();
}
void LogEvent(World& world, const std::string& name) { send_logged_event(world, name); }
void ResetDoublerCounter() { AdManager::counterfordoubler = 0; }

}  // namespace sp::game::ads
