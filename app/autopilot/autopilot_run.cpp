/*
 * Plays one campaign level in a frame loop and turns the outcome into a report and an exit code.
 * play_level reads the store before the mission starts and again after the loop, so coins and
 * unlocked levels come out as differences, while the result, kills and head shots are read from
 * static members of the mission and combat classes. run_autopilot chooses between a team
 * deathmatch and a level, and a session command switches the pilot on or off.
 */
#include "app/autopilot/autopilot_run.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_tdm.h"
#include "app/options.h"
#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/session/registry.h"
#include "engine/store/store.h"
#include "framework/player_controller.h"
#include "names/store_keys.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/PlayHud.h"
#include "mission/clock_format.h"
#include "mission/level_table.h"
#include "mission/mission_start.h"

namespace sp::app {

namespace {
constexpr int kLastUnlock = game::kLevelCount + 1;  // completing the last level unlocks the next number
}  // namespace

bool begin_level(World& world, int level) {
    Autopilot::ensure(world).on = true;
    if (game::start_mission(world, game::MissionChoice::campaign(level))) return true;
    log::error("autopilot: no mission scene in this build");
    return false;
}

bool level_over() { return game::GameController::isLevelComplete || game::GameController::isGameover; }

AutopilotReport play_level(World& world, int level, float dt, double limit) {
    AutopilotReport report;
    report.level = level;
    Store& store = world.store();
    const int coins_before = keys::read(store, keys::TotalGoldValue);
    std::vector<bool> locked(kLastUnlock + 1, false);
    for (int n = 2; n <= kLastUnlock; ++n) locked[n] = keys::read(store, keys::complete(n)) == 0;

    // On failure the report keeps its default "unfinished", which run_autopilot turns into exit
    // code 1.
    if (!begin_level(world, level)) return report;
    const double start = world.time().time;
    // The loop ends on the unscaled clock, while the seconds reported come from the scaled one, so
    // slowed game time does not stretch the limit.
    const double unscaled_end = world.time().unscaled_time + limit;
    while (world.time().unscaled_time < unscaled_end) {
        world.input().begin_frame();
        world.step(dt);
        // Tested after the step because the end flags are static: the last mission's outcome could
        // still be set until the new one has run.
        if (level_over()) break;
    }

    report.seconds = world.time().time - start;
    // A win is tested first, so it stands if both flags are set; with neither set, the limit ran
    // out and the result stays "unfinished".
    if (game::GameController::isLevelComplete) report.result = "won";
    else if (game::GameController::isGameover) report.result = "lost";
    if (game::CountDownTimer* clock = game::CountDownTimer::instance.get()) report.timeLeft = clock->totalTime;
    report.kills = game::CharacterDamage::EnemyCountForKills;
    report.headShots = game::LocationDamage::HeadShotCounter;
    if (Autopilot* pilot = Autopilot::of(world)) {
        report.roundsFired = pilot->roundsFired();
        report.roundsOnSoldiers = pilot->roundsOnSoldiers();
    }
    if (auto* player = world.find_component<fw::PlayerController>(true)) report.health = player->hitPoints;
    report.coinsPaid = keys::read(store, keys::TotalGoldValue) - coins_before;
    // Lists just the keys that went from zero to nonzero, so replaying a level whose successor was
    // already open adds nothing.
    for (int n = 2; n <= kLastUnlock; ++n)
        if (locked[n] && keys::read(store, keys::complete(n)) != 0) report.unlocked.push_back(n);
    return report;
}

std::string format_report(const AutopilotReport& r) {
    std::ostringstream out;
    out << "autopilot: level " << r.level << " " << r.result << "\n";
    out << "  time left: " << game::clock_text(r.timeLeft) << "\n";
    out << "  kills: " << r.kills << "\n";
    out << "  head shots: " << r.headShots << "\n";
    out << "  rounds fired: " << r.roundsFired << " (on soldiers: " << r.roundsOnSoldiers << ")\n";
    out << "  health left: " << game::health_shown(r.health) << "\n";
    out << "  coins paid: " << r.coinsPaid << "\n";
    out << "  levels unlocked:";
    if (r.unlocked.empty()) out << " none";
    for (int n : r.unlocked) out << " " << n;
    out << "\n";
    return out.str();
}

int run_autopilot(World& world, const Options& options, std::ostream& out) {
    // Environment 0 is a valid match, so a negative number is what selects a campaign level
    // instead.
    if (options.tdm >= 0) {
        MatchReport match = play_match(world, options.tdm, options.dt);
        out << format_match_report(match);
        return match.result == "won by score" || match.result == "won by kills" ? 0 : 1;
    }
    int level = options.level > 0 ? options.level : 1;
    AutopilotReport report = play_level(world, level, options.dt);
    out << format_report(report);
    return report.result == "won" ? 0 : 1;
}

void install_autopilot_session_command() {
    session::Registry::instance().add_command(
        "autopilot", {{"on"}, [](session::CommandContext& c) {
                          const nlohmann::json& on = session::require(c, "on");
                          if (!on.is_boolean()) throw session::ScriptError("\"on\" must be true or false");
                          // ensure installs a pilot if the world has none, so "on": false also
                          // works before one exists.
                          Autopilot& pilot = Autopilot::ensure(c.world);
                          pilot.on = on.get<bool>();
                      }});
}

}  // namespace sp::app
