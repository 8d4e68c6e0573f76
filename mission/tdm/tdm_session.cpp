/*
 * Adds a "tdm" section to the session registry's snapshots, built by a callback that reads the
 * mission controller at the moment of the call. It gives null unless a controller exists and is
 * running team deathmatch. Nothing is cached or changed here: the scores, streaks and flags are
 * whatever the match rules last left on the controller.
 */
#include "mission/tdm/tdm_session.h"

#include <nlohmann/json.hpp>

#include "mission/combat_tally.h"
#include "engine/session/registry.h"
#include "mission/GameController.h"

namespace sp::game {

void install_tdm_snapshot() {
    session::Registry::instance().add_section("tdm", [](World&) {
        GameController* gc = GameController::instance.get();
        if (!gc || !gc->isTDM) return nlohmann::json(nullptr);
        // The first raised flag wins, so a result by score outranks one by kills or time: with
        // levelFailed and isGameover both set, this reads "lost by score".
        const char* result = gc->levelCompleted ? "won by score"
                             : gc->levelFailed  ? "lost by score"
                             : GameController::isLevelComplete ? "won by kills"
                             : GameController::isGameover      ? "time over"
                                                               : "playing";
        return nlohmann::json{{"environment", gc->envSelectedIndex},
                              {"playerScore", gc->playerScore},
                              {"enemyScore", gc->enemyScore},
                              {"playerKills", gc->playerKills},
                              {"playerKillStreak", gc->playerKillStreak},
                              {"highestKillStreak", gc->highestKillStreak},
                              {"headShots", gc->headShots},
                              {"playerDeaths", gc->playerDeaths},
                              {"killCounter", CombatTally::kills()},
                              {"spawned", gc->MultiCheck},
                              {"result", result}};
    });
}

}  // namespace sp::game
