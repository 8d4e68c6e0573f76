/*
 * Keeps the player's health and turns changes to it into feedback, sounds and hook calls. Hits
 * enter through TakeHit, which notes where they came from and passes the amount to ApplyDamage;
 * starvation and scripts call ApplyDamage directly. A frame runs hunger and thirst first, then,
 * for a living player, regeneration, the aim hook and the weapons, in that order. Dead means
 * health below 1, not 0.
 */
#include "framework/player_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "framework/damage_flash.h"
#include "framework/damage_indicator.h"
#include "framework/player_input.h"
#include "framework/player_movement.h"
#include "framework/sound.h"
#include "framework/weapon_inventory.h"

namespace sp::fw {

void PlayerController::register_operations(OperationTable& t) {
    // ApplyDamage is overloaded, so the cast picks the one-argument form, which has no attacker.
    t.add("ApplyDamage", static_cast<void (PlayerController::*)(float)>(&PlayerController::ApplyDamage));
    SP_OP(t, PlayerController, HealPlayer);
    SP_OP(t, PlayerController, RestartPlayer);
    SP_OP(t, PlayerController, RunStartSteps);
    SP_OP(t, PlayerController, ShowCrosshair);
    SP_OP(t, PlayerController, HideCrosshair);
}

void PlayerController::on_create() {
    // Only empty references are looked up, so a scene may set its own beforehand.
    if (!input) input = object().get_in_children<PlayerInput>(true);
    if (!movement) movement = object().get_in_children<PlayerMovement>(true);
    if (!inventory) inventory = object().get_in_children<WeaponInventory>(true);
    if (!damageFlash) damageFlash = object().get<DamageFlash>();
}

void PlayerController::on_start() {
    // Shown before the start steps, so a step that hides the crosshair has the last word.
    ShowCrosshair();
    RunStartSteps();
}

void PlayerController::RunStartSteps() { hooks.start(*this); }

void PlayerController::ShowCrosshair() {
    if (crosshairObj) crosshairObj->set_active(true);
}

void PlayerController::HideCrosshair() {
    if (crosshairObj) crosshairObj->set_active(false);
}

void PlayerController::ApplyDamage(float damage, Object* attacker, bool isMeleeAttack) {
    hitPoints -= damage;
    if (!showHealthBelowZero && hitPoints < 0.0f) hitPoints = 0.0f;
    lastDamageTime_ = world().time().time;
    // A source noted by TakeHit wins over the attacker's present position.
    std::optional<glm::vec3> from = hitFrom_;
    if (!from && attacker) from = attacker->position();
    if (from && damageIndicator) damageIndicator->Hit(*from);
    else if (damageFlash) damageFlash->OnDamage(damage);
    if (hitPoints < 1.0f) {
        // Every hit that leaves the player below 1 is a death as far as the sound goes; the
        // game's own death step decides what else follows (and ignores repeats itself).
        ++deaths_;
        if (!hooks.death.any(*this)) play(dieSound);
    } else {
        play(hurtSound);
    }
    run_dead_state();
}

void PlayerController::TakeHit(const Hit& hit) {
    // Without an attacker or a blast, attackerPos names no real source. The note is cleared after
    // the call, or later starvation damage would point the indicator at an old shooter.
    if (hit.attacker || hit.isExplosion) hitFrom_ = hit.attackerPos;
    ApplyDamage(hit.damage, hit.attacker.get(), hit.isMelee);
    hitFrom_.reset();
}

void PlayerController::HealPlayer(float amount) {
    // The dead are not healed, and a negative amount counts as 0. Healing 8 at 95 stops at a
    // maximum of 100.
    if (!dead()) hitPoints = std::min(maximumHitPoints, hitPoints + std::max(0.0f, amount));
    run_dead_state();
}

void PlayerController::RestartPlayer() {
    hitPoints = maximumHitPoints;
    hungerPoints = thirstPoints = 0.0f;
    lastDamageTime_ = world().time().time;
    hooks.restart(*this);
}

void PlayerController::run_dead_state() {
    if (dead()) hooks.deadState(*this);
}

void PlayerController::hunger_and_thirst(float dt) {
    auto step = [&](bool on, float& points, float max, float rate, float& timer) {
        if (!on) return;
        points = std::min(max, points + rate * dt);
        // The timer stays at 0 until the points are full. By default hunger fills in 1000 seconds,
        // then costs 1 health about every 3.
        if (points < max) {
            timer = 0.0f;
        } else if ((timer += dt) >= starveInterval) {
            timer = 0.0f;
            if (!dead()) ApplyDamage(starveDamage);
        }
        run_dead_state();
    };
    step(usePlayerHunger, hungerPoints, maxHungerPoints, hungerRate, hungerTimer_);
    step(usePlayerThirst, thirstPoints, maxThirstPoints, thirstRate, thirstTimer_);
}

void PlayerController::on_frame() {
    float dt = world().time().delta;
    if (dt <= 0.0f) return;  // paused
    hunger_and_thirst(dt);
    if (dead()) return;
    // Starvation damage also restarts this delay: at the defaults it lands every 3 seconds, so the
    // 5 second wait never runs out.
    if (regenerateHealth && hitPoints < maximumHitPoints && world().time().time - lastDamageTime_ >= regenDelay)
        HealPlayer(regenRate * dt);
    hooks.aim(*this);
    if (inventory) inventory->Step();
}

void PlayerController::play(const std::string& clip) {
    if (!clip.empty()) play_on(object(), clip);
}

}  // namespace sp::fw
