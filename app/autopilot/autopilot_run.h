#pragma once
// Running a level with the autopilot: the headless demo and end-to-end check. It plays the level
// from the briefing's start control until it is won or lost, and reports how it went.

#include <iosfwd>
#include <string>
#include <vector>

namespace sp {
class World;
}

namespace sp::app {

struct Options;

struct AutopilotReport {
    int level = 0;
    std::string result = "unfinished";  // "won", "lost" or "unfinished"
    float timeLeft = 0.0f;              // on the mission clock when play ended
    int kills = 0;
    int headShots = 0;
    int roundsFired = 0;       // by the player's weapons
    int roundsOnSoldiers = 0;  // of those, the ones that struck a soldier
    float health = 0.0f;       // the player's, when play ended
    int coinsPaid = 0;
    std::vector<int> unlocked;          // levels whose unlock key this run set
    double seconds = 0.0;               // game time played
};

// Sets `level` up as the menu would and loads the mission scene with the autopilot on. False
// when the build has no mission scene.
bool begin_level(World& world, int level);
// The mission was won or lost.
bool level_over();

// Loads the mission scene for `level` (as the menu would) and plays it with frames of `dt`
// seconds, for at most `limit` seconds of game time.
AutopilotReport play_level(World& world, int level, float dt, double limit = 600.0);

// A few lines: result, time left, kills, head shots, rounds, health, coins paid, levels unlocked.
std::string format_report(const AutopilotReport& report);

// `strikepoint --headless --level N --autopilot`: plays level N (1 when none is given) and
// prints the report. Returns 0 when the level was won, 1 otherwise.
int run_autopilot(World& world, const Options& options, std::ostream& out);

// The scripted-session command {"do":"autopilot","on":true|false}. Call once per process.
void install_autopilot_session_command();

}  // namespace sp::app
