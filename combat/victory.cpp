/*
 * Decides when a mission is won and plays out the win. The two due tests only read shared mission
 * state; run_victory does the work, either called directly or through a relay that waits first.
 */
#include "combat/victory.h"

#include "combat/CharacterDamage.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frontend/SoundController.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/completion/LevelCompletion.h"

namespace sp::game {

// Needs a countdown with time left: with no clock, clearing the enemies does not count as a win.
bool classic_victory_due() {
    CountDownTimer* clock = CountDownTimer::instance.get();
    return CharacterDamage::EnemyCount <= 0 && clock && clock->totalTime > 0.0f && !GameController::isGameover;
}

bool team_victory_due() {
    return CharacterDamage::EnemyCountForKills >= kTeamKillTarget && !GameController::isLevelComplete;
}

// The controller's flag lets one caller through and turns later ones away while it stays set. With
// no controller there is nothing to latch, so a due win is granted on every call.
bool claim_team_victory() {
    if (!team_victory_due()) return false;
    GameController* gc = GameController::instance.get();
    if (!gc) return true;
    if (gc->victorySequenceStarted) return false;
    gc->victorySequenceStarted = true;
    return true;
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
    // The holder exists just for this one call, so it goes even when the victory was skipped.
    world().destroy(object());
}

}  // namespace sp::game
