#include "services/analytics/events.h"

#include "engine/analytics/analytics.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

void send_custom_event(World& world, const std::string& name) { world.analytics().custom_event(name); }

void send_logged_event(World& world, const std::string& name) {
    if (AdManager* manager = AdManager::Instance(world)) manager->LogEvent(name);
    else send_custom_event(world, name);
}

namespace events {

namespace {
std::string n(int v) { return std::to_string(v); }
}  // namespace

std::string user_started_level(int level) { return "User Started Level # " + n(level); }
std::string user_has_started_level(int level) { return "User has Started " + n(level) + " Level"; }
std::string game_over_on_level(int level) { return "Game Over On " + n(level) + " : Level"; }
std::string user_has_completed_level(int level) { return "User has Completed " + n(level) + " : Level"; }
std::string coins_earned_by_ad(int level) { return "User Earned Coins by watching Ad on Level : " + n(level) + " Complete"; }

std::string level_selected(int level) { return "lvl_Level" + n(level) + "_Selected"; }
std::string level_failed(int level) { return "lvl_" + n(level) + "_Failed"; }
std::string level_restarted(int level) { return "lvl_" + n(level) + "_Restarted"; }
std::string level_completed(int level) { return "lvl_" + n(level) + "_Completed"; }

}  // namespace events
}  // namespace sp::game
