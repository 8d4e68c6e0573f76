#pragma once
// The autopilot in a team deathmatch: the foes it may aim at, the mode's start control, and a
// whole match played headless with its report.

#include <iosfwd>
#include <string>
#include <vector>

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::app {

// Live soldiers of the enemy side: squad enemies and the framework soldiers.
void tdm_live_enemies(World& world, std::vector<Object*>& out);
// The match has a result (by score, by kills or by time).
bool match_over();
// Presses the start control of the mode's panel; true when it did.
bool press_tdm_start(World& world);

struct MatchReport {
    int environment = 0;
    std::string result = "unfinished";  // "won by score", "lost by score", "won by kills", "time over"
    int playerScore = 0, enemyScore = 0;
    int playerKills = 0, highestKillStreak = 0, headShots = 0;
    int killCounter = 0;                // framework soldiers down (the kill target counts these)
    int deaths = 0;                     // the player's
    float timeLeft = 0.0f;
    double seconds = 0.0;
};

// Loads a team deathmatch in environment `env` as the menu would and lets the autopilot play it
// until it has a result, for at most `limit` seconds of game time.
MatchReport play_match(World& world, int env, float dt, double limit = 660.0);
std::string format_match_report(const MatchReport& report);

}  // namespace sp::app
