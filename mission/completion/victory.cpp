/*
 * Decides whether a counted kill won the mission and carries out the victory step.
 * victory_after_kill applies the rule of the chosen mode and returns only a delay; the waiting is
 * left to the caller, and VictoryRelay provides an object that can do it.
 */
#include "mission/completion/victory.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frontend/MainUI.h"
#include "frontend/SoundController.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/completion/LevelCompletion.h"

namespace sp::game {

bool classic_victory_due(int enemiesLeft) {
    CountDownTimer* clock = CountDownTimer::instance.get();
    // A kill with the clock at exactly 0 does not win, nor does one in a scene without a clock.
    return enemiesLeft <= 0 && clock && clock->totalTime > 0.0f && !GameController::isGameover;
}

bool team_victory_due(int countedKills) {
    return countedKills >= kTeamKillTarget && !GameController::isLevelComplete;
}

bool claim_team_victory(int countedKills) {
    if (!team_victory_due(countedKills)) return false;
    GameController* gc = GameController::instance.get();
    if (!gc) return true;
    // Kill 30 sets the flag and gets true; kill 31 gets false, although isLevelComplete stays
    // false until the completion step runs.
    if (gc->victorySequenceStarted) return false;
    gc->victorySequenceStarted = true;
    return true;
}

std::optional<float> victory_after_kill(int enemiesLeft, int countedKills) {
    if (MainUI::MultiplayerChosen()) {
        if (claim_team_victory(countedKills)) return kTeamVictoryDelay;
    } else if (classic_victory_due(enemiesLeft)) {
        // Marked at the kill, not after the 2 s delay, because the clock would otherwise run on
        // during the wait.
        if (GameController* gc = GameController::instance.get()) gc->classicVictoryDecided = true;
        return kClassicVictoryDelay;
    }
    return std::nullopt;
}

void run_victory(World& world) {
    if (SoundController* sound = SoundController::Sound.get()) {
        sound->Victory();
        sound->VictoryGreatJob();
    }
    if (LevelCompletion* completion = LevelCompletion::current()) completion->VictoryEffects();
    else log::error("Victory: the mission controller has no completion step");
}

VictoryRelay& VictoryRelay::start(World& world, float delay) {
    Object& holder = world.create("VictoryRelay");
    auto& relay = holder.add<VictoryRelay>();
    relay.schedule(SP_OP_NAME(VictoryRelay, Victory), delay);
    return relay;
}

void VictoryRelay::Victory() {
    // Only classic missions start a relay; one lost since the last kill stays lost.
    if (!GameController::isGameover) run_victory(world());
    // The relay removes itself whether or not the victory ran, so nothing may use it after this.
    world().destroy(object());
}

}  // namespace sp::game
