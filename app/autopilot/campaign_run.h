#pragma once
// The whole campaign played as a player would: through the menu's mode and level selection, the
// shop (buying the best weapon the coins allow) and each mission, with the autopilot at the
// controls. A lost level is played again, up to a limit.

#include <iosfwd>
#include <vector>

namespace sp {
class World;
}

namespace sp::app {

struct Options;

struct CampaignLevel {
    int level = 0;
    bool won = false;
    int retries = 0;       // lost attempts before the last one
    float timeLeft = 0.0f; // on the clock when the last attempt ended
    int kills = 0;
    int coins = 0;         // balance after the level
    int weapon = 0;        // the weapon carried into the last attempt
};

// Plays levels 1 to 18 from whatever the store holds; stops at a level lost `max_tries` times.
std::vector<CampaignLevel> play_campaign(World& world, float dt, int max_tries = 4);

// `strikepoint --headless --campaign --autopilot`: one line per level and a summary. Returns 0
// when all 18 were won.
int run_campaign(World& world, const Options& options, std::ostream& out);

}  // namespace sp::app
