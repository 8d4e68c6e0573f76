#pragma once
// Analytics events: the two channels, and every event name of the game in one table, so that
// each screen sends exactly the same text on the same channel.

#include <span>
#include <string>

#include "engine/core/world.h"

namespace sp::game {

// Custom-event analytics only.
void send_custom_event(World& world, const std::string& name);
// Through the ad manager's LogEvent: custom analytics always, the event log on larger devices.
// Without a manager the custom channel still gets it.
void send_logged_event(World& world, const std::string& name);

namespace events {

enum class Channel { Custom, Logged };

// Fixed names: X(constant, channel, "name").
#define SP_ANALYTICS_EVENTS(X)                                                                       \
    X(kUserStartedGameFirstTime, Custom, "User Started Game First Time")                            \
    X(kGameOpened, Custom, "Game Opened")                                                            \
    X(kMainMenu, Custom, "Now User is in Main Menu")                                                 \
    X(kModesSelection, Custom, "Now User is in Modes Selection")                                     \
    X(kMainMenuFromModes, Custom, "Now User is in Main Menu From Modes Selection")                   \
    X(kClassicSelected, Logged, "lvl_Classic_Selected")                                              \
    X(kLevelsSelection, Custom, "User is in Levels Selection")                                       \
    X(kTDMSelected, Logged, "lvl_TDM_Selected")                                                      \
    X(kUserPlaysTDM, Custom, "User Plays TDM")                                                       \
    X(kModesFromLevels, Custom, "Now User is in Modes Selection From Levels Selection")              \
    X(kWeaponsSelection, Custom, "Now User is in Weapons Selection")                                 \
    X(kLevelFromWeapons, Custom, "Now User is in Level Selection From Weapons Selection")            \
    X(kMainMenuFromWeapons, Custom, "Now User is in Main Menu From Weapons Selection")               \
    X(kSettings, Custom, "User is in Settings")                                                      \
    X(kMainMenuFromSettings, Custom, "Now User is in Main Menu From Settings")                       \
    X(kRateClicked, Custom, "Rate Clicked")                                                          \
    X(kMainMenuFromAboutUs, Custom, "Now User is in Main Menu From AboutUs")                         \
    X(kExitSelection, Custom, "Now User is in Exit Selection")                                       \
    X(kCoinRewardRequested, Custom, "User Requsted for 300 Coins Reward from Main Menu")             \
    X(kGameStarted, Logged, "lvl_GameStarted")                                                       \
    X(kGamePaused, Custom, "Game Paused")                                                            \
    X(kTeamAVictory, Custom, "Team A got Victory")

// Names around a level number in plain decimal: X(builder, channel, "before", "after").
#define SP_ANALYTICS_LEVEL_EVENTS(X)                                                                 \
    X(level_selected, Logged, "lvl_Level", "_Selected")                                              \
    X(user_started_level, Custom, "User Started Level # ", "")                                       \
    X(user_has_started_level, Custom, "User has Started ", " Level")                                 \
    X(game_over_on_level, Custom, "Game Over On ", " : Level")                                       \
    X(level_failed, Logged, "lvl_", "_Failed")                                                       \
    X(level_restarted, Logged, "lvl_", "_Restarted")                                                 \
    X(user_has_completed_level, Custom, "User has Completed ", " : Level")                           \
    X(level_completed, Logged, "lvl_", "_Completed")                                                 \
    X(coins_earned_by_ad, Custom, "User Earned Coins by watching Ad on Level : ", " Complete")

#define SP_ANALYTICS_EVENT_CONSTANT(id, channel, name) inline constexpr const char* id = name;
SP_ANALYTICS_EVENTS(SP_ANALYTICS_EVENT_CONSTANT)
#undef SP_ANALYTICS_EVENT_CONSTANT

#define SP_ANALYTICS_LEVEL_BUILDER(id, channel, before, after) std::string id(int level);
SP_ANALYTICS_LEVEL_EVENTS(SP_ANALYTICS_LEVEL_BUILDER)
#undef SP_ANALYTICS_LEVEL_BUILDER

// One row of the table, for code that works over every event (tools, checks).
struct EventEntry {
    const char* before;  // the whole name of a fixed event
    const char* after;   // empty for a fixed event
    Channel channel;
    bool level;  // a level number goes between `before` and `after`
};
std::span<const EventEntry> catalogue();

}  // namespace events
}  // namespace sp::game
