#pragma once
// A seeded walker that plays the game as an impatient player would: it presses what is on
// screen, swipes lists, types names, presses back, plays bursts of a mission, closes and watches
// ads, and waits, and checks the game's rules after every step. Every step is a line of a
// scripted session, so a walk that breaks a rule is saved as a script that replays to the same
// failure.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/session/runner.h"
#include "engine/core/random.h"

namespace sp {
class World;
}

namespace sp::explore {

struct Walk {
    int steps = 0;                       // steps taken
    std::optional<std::string> fault;    // the first broken rule
    int fault_step = 0;                  // the step that broke it (1-based)
    std::vector<std::string> script;     // every line, replayable with --script
    std::set<std::string> screens;       // screens seen
    std::set<std::string> pressed;       // controls pressed, as "panel/name"
    std::map<std::string, std::set<std::string>> never_pressed;  // by panel: controls seen, never pressed
    int missions = 0;
    std::uint64_t warnings = 0;
    int lives = 0;  // launches of the game: the first, and one more after each quit
};

class Explorer {
public:
    // `skipped_rules`: rules this walk does not check (to look past a fault already known).
    Explorer(World& world, std::uint64_t seed, float dt, std::set<std::string> skipped_rules = {});
    Walk walk(int steps);
    // How the game starts again after the player quits (see Runner::set_relaunch); without it a
    // quit ends the walk.
    void set_relaunch(std::function<World&()> relaunch);

private:
    void step();
    void run(const nlohmann::json& line);
    void frames(int n);
    int pick(int lo, int hi);  // lo..hi inclusive
    bool chance(double p);
    void press_control();
    void play_burst();
    void on_ad();
    std::string random_text();

    World& world() const { return runner_.world(); }
    void add_life();
    std::ostringstream out_, err_;
    session::Runner runner_;
    Random rng_;
    std::uint64_t seed_;
    Walk walk_;
    std::set<std::string> seen_;
    std::set<std::string> skipped_;
    bool can_relaunch_ = false;
};

// The command line's walk (--explore STEPS with --seed, --dt, --size, --skip-rule and
// --explore-script): a fresh data folder (or a copy of --data-dir), the summary on `out`; a fault
// also writes the walk as a script. Returns 0, or 4 for a fault.
int explore(const app::Options& options, std::ostream& out, std::ostream& err);

// The summary line and the coverage that follow a walk.
void print_summary(const Walk& walk, std::ostream& out);

}  // namespace sp::explore
