/*
 * Plays one team deathmatch without a player and turns its end state into a report. play_match
 * switches the autopilot on, starts the mission and steps frames until match_over holds or the
 * time limit passes. It then reads the score, streaks and flags from the game controller, and the
 * kill counter and clock from their own classes. The live-enemy search and the start-button press
 * work on whatever the world holds at the moment of the call.
 */
#include "app/autopilot/autopilot_tdm.h"

#include <sstream>

#include "app/autopilot/autopilot.h"
#include "combat/CharacterDamage.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "framework/player_controller.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/mission_start.h"
#include "mission/clock_format.h"
#include "squad/squad_health.h"

namespace sp::app {

namespace {
// After a result the banners and the result card take this long to come up.
constexpr double kResultScreenTime = 6.0;
}  // namespace

// The static flags can be read without a controller; the score flags live on the instance, which
// may be null.
bool match_over() {
    auto* gc = game::GameController::instance.get();
    return game::GameController::isLevelComplete || game::GameController::isGameover ||
           (gc && (gc->levelCompleted || gc->levelFailed));
}

// Clears `out` first, so a caller can reuse one vector each frame. The pointers are borrowed from
// the world.
void tdm_live_enemies(World& world, std::vector<Object*>& out) {
    out.clear();
    world.for_each_component<squad::SquadHealth>([&](squad::SquadHealth& h) {
        if (h.isEnemy && !h.dead() && !h.diedOnce) out.push_back(&h.object());
    });
    // No side is checked here: a CharacterDamage counts as a foe while it has hit points and no
    // active ragdoll.
    world.for_each_component<game::CharacterDamage>([&](game::CharacterDamage& cd) {
        if (!cd.ragdollActive && cd.hitPoints > 0.0f) out.push_back(&cd.object());
    });
}

bool press_tdm_start(World& world) {
    // The button is found by the operation it is bound to, not by its name. A click that returns
    // false does not end the search.
    for (auto* button : world.find_components<Button>())
        for (const UiBinding& b : button->on_click)
            if (b.operation == "InitPlayerfromMulti" && button->click()) return true;
    return false;
}

MatchReport play_match(World& world, int env, float dt, double limit) {
    MatchReport r;
    r.environment = env;
    Autopilot::ensure(world).on = true;
    if (!game::start_mission(world, game::MissionChoice::team_deathmatch(env))) {
        log::error("autopilot: no mission scene in this build");
        return r;
    }
    // Play time is measured on the game clock, but the limit runs on unscaled time, so slowed or
    // stopped game time cannot hold the loop open.
    const double start = world.time().time;
    const double end = world.time().unscaled_time + limit;
    double over_at = -1.0;
    while (world.time().unscaled_time < end) {
        world.input().begin_frame();
        world.step(dt);
        // Only the first frame with a result is kept: one seen at 300 s ends the loop at 306 s.
        if (over_at < 0.0 && match_over()) over_at = world.time().time;
        if (over_at >= 0.0 && world.time().time - over_at >= kResultScreenTime) break;
    }
    r.seconds = world.time().time - start;
    if (auto* gc = game::GameController::instance.get()) {
        // Score results are tested first, so a match that also raised a static flag is still
        // reported by score.
        r.result = gc->levelCompleted                    ? "won by score"
                   : gc->levelFailed                     ? "lost by score"
                   : game::GameController::isLevelComplete ? "won by kills"
                   : game::GameController::isGameover      ? "time over"
                                                           : "unfinished";
        r.playerScore = gc->playerScore;
        r.enemyScore = gc->enemyScore;
        r.playerKills = gc->playerKills;
        // The running streak may not be in the record yet: a record of 4 and a current streak of 6
        // report 6.
        r.highestKillStreak = std::max(gc->highestKillStreak, gc->playerKillStreak);
        r.headShots = gc->headShots;
        r.deaths = gc->playerDeaths;
    }
    r.killCounter = game::CharacterDamage::EnemyCountForKills;
    if (auto* clock = game::CountDownTimer::instance.get()) r.timeLeft = clock->totalTime;
    return r;
}

std::string format_match_report(const MatchReport& r) {
    std::ostringstream out;
    out << "autopilot: team deathmatch, environment " << r.environment << ": " << r.result << "\n";
    out << "  score: blue " << r.playerScore << ", red " << r.enemyScore << "\n";
    out << "  player kills: " << r.playerKills << " (best streak " << r.highestKillStreak << ", head shots "
        << r.headShots << ")\n";
    out << "  kill counter: " << r.killCounter << " of 30\n";
    out << "  player deaths: " << r.deaths << "\n";
    out << "  time left: " << game::clock_text(r.timeLeft) << "\n";
    return out.str();
}

}  // namespace sp::app
