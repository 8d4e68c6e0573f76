#pragma once
// Analytics events: the two channels, and every event name of the game, built here so that each
// screen sends exactly the same text.

#include <string>

#include "engine/core/world.h"

namespace sp::game {

// Custom-event analytics only.
void send_custom_event(World& world, const std::string& name);
// Through the ad manager's LogEvent: custom analytics always, the event log on larger devices.
// Without a manager the custom channel still gets it.
void send_logged_event(World& world, const std::string& name);

namespace events {

// Custom channel.
inline constexpr const char* kUserStartedGameFirstTime = "User Started Game First Time";
inline constexpr const char* kGameOpened = "Game Opened";
inline constexpr const char* kMainMenu = "Now User is in Main Menu";
inline constexpr const char* kModesSelection = "Now User is in Modes Selection";
inline constexpr const char* kMainMenuFromModes = "Now User is in Main Menu From Modes Selection";
inline constexpr const char* kLevelsSelection = "User is in Levels Selection";
inline constexpr const char* kUserPlaysTDM = "User Plays TDM";
inline constexpr const char* kModesFromLevels = "Now User is in Modes Selection From Levels Selection";
inline constexpr const char* kWeaponsSelection = "Now User is in Weapons Selection";
inline constexpr const char* kLevelFromWeapons = "Now User is in Level Selection From Weapons Selection";
inline constexpr const char* kMainMenuFromWeapons = "Now User is in Main Menu From Weapons Selection";
inline constexpr const char* kSettings = "User is in Settings";
inline constexpr const char* kMainMenuFromSettings = "Now User is in Main Menu From Settings";
inline constexpr const char* kRateClicked = "Rate Clicked";
inline constexpr const char* kMainMenuFromAboutUs = "Now User is in Main Menu From AboutUs";
inline constexpr const char* kExitSelection = "Now User is in Exit Selection";
inline constexpr const char* kCoinRewardRequested = "User Requsted for 300 Coins Reward from Main Menu";
inline constexpr const char* kGamePaused = "Game Paused";
inline constexpr const char* kTeamAVictory = "Team A got Victory";
std::string user_started_level(int level);        // "User Started Level # 5"
std::string user_has_started_level(int level);    // "User has Started 5 Level"
std::string game_over_on_level(int level);        // "Game Over On 5 : Level"
std::string user_has_completed_level(int level);  // "User has Completed 5 : Level"
std::string coins_earned_by_ad(int level);        // "User Earned Coins by watching Ad on Level : 5 Complete"

// Logged channel.
inline constexpr const char* kClassicSelected = "lvl_Classic_Selected";
inline constexpr const char* kTDMSelected = "lvl_TDM_Selected";
inline constexpr const char* kGameStarted = "lvl_GameStarted";
std::string level_selected(int level);   // "lvl_Level5_Selected"
std::string level_failed(int level);     // "lvl_5_Failed"
std::string level_restarted(int level);  // "lvl_5_Restarted"
std::string level_completed(int level);  // "lvl_5_Completed"

}  // namespace events
}  // namespace sp::game
