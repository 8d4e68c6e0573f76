#include "mission/tdm/tdm_player_steps.h"

#include <string>

#include "mission/combat_tally.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "framework/player_controller.h"
#include "framework/weapon_inventory.h"
#include "names/store_keys.h"
#include "mission/GameController.h"

namespace sp::game {

namespace {
GameController* tdm_controller() {
    GameController* gc = GameController::instance.get();
    return gc && gc->isTDM ? gc : nullptr;
}
}  // namespace

bool TeamDeathmatchDeath(fw::PlayerController& player) {
    GameController* gc = tdm_controller();
    if (!gc || gc->playerRestartPending) return false;  // a second death before the restart
    if (gc->MatchDecided()) return false;               // the result card keeps the match's figures
    gc->playerRestartPending = true;
    gc->playerDeaths += 1;
    gc->playerKillStreak = 0;
    gc->ShowKillStreak();
    player.schedule(SP_OP_NAME(fw::PlayerController, RestartPlayer), kPlayerRestartDelay);
    return false;  // the framework still plays the death sound
}

void TeamDeathmatchRestart(fw::PlayerController& player) {
    GameController* gc = tdm_controller();
    if (!gc) return;
    gc->playerRestartPending = false;
    if (gc->MatchDecided()) return;  // a restart due when the result came: the match is over
    // Back in the fight armed as at the start, as the soldiers come back: a player who ran dry
    // would otherwise respawn with nothing to shoot for the rest of the match.
    if (player.inventory) player.inventory->Rearm();
    if (player.inventory) player.inventory->SelectPistol();
    show(gc->Multi_Text, true);
    gc->PlayerPositionforTDM();
    gc->InitPlayerfromMulti();
    if (player.inventory) player.inventory->SelectCurrentWeapon();
    player.RunStartSteps();
}

void TeamDeathmatchDeadState(fw::PlayerController& player) {
    GameController* gc = tdm_controller();
    if (!gc) return;
    if (!player.showHealthBelowZero) player.hitPoints = 0.0f;
    CombatTally::set_kills(keys::read(player.world().store(), keys::TotalKilledEnemy));
    // The kill counter's own label: the one beside it is the kill target and stays at it.
    gc->ShowKillCount(CombatTally::kills());
}

void TeamDeathmatchStart(fw::PlayerController& player) {
    GameController* gc = tdm_controller();
    if (!gc) return;
    player.HideCrosshair();
    // Scheduled on the controller, which knows whether a result has come by then.
    gc->cancel_scheduled(SP_OP_NAME(GameController, ShowTeamCrosshair));
    gc->schedule(SP_OP_NAME(GameController, ShowTeamCrosshair), kTeamCrosshairDelay);
}

void install_tdm_player_steps(fw::PlayerController& player) {
    player.hooks.start.add(TeamDeathmatchStart);
    player.hooks.death.set(TeamDeathmatchDeath);
    player.hooks.restart.set(TeamDeathmatchRestart);
    player.hooks.deadState.set(TeamDeathmatchDeadState);
}

}  // namespace sp::game
