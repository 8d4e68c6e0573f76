/*
 * Keeps a soldier's health and switches him between fighting and fallen. Damage from the hit boxes
 * ends in ApplyDamage, and a hit on the root is sent through the chest box so that it takes the
 * same path. At or below zero the game's death step runs if it is filled, otherwise fall_down. A
 * reused soldier goes through revive, which undoes the physics and component changes of fall_down
 * and clears the marks of the last death.
 */
#include "squad/squad_health.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/widgets.h"
#include "framework/animator.h"
#include "framework/body_remover.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "squad/hit_box.h"

namespace sp::squad {

void SquadHealth::on_create() {
    startingHealth = health;
    // With no weapons the index stays 0 and names no entry, so the list must be checked before it
    // is used.
    randomWeapon = weapons.empty() ? 0 : world().random().range(0, static_cast<int>(weapons.size()));
}

// Health is not clamped: 10 less a hit of 15 leaves -5, and later hits take it lower. The call
// count rises before the hook runs, so a death step reads 1 on the first lethal hit.
void SquadHealth::ApplyDamage(float damage) {
    health -= damage;
    if (health > 0.0f) return;
    ++deathCalls_;
    if (deathStep.filled()) deathStep(*this);
    else if (deathCalls_ == 1) fall_down();
}

// Looks at direct children only and wants a multiplier of exactly 1. A soldier whose body box is
// set to 1.1 has no chest here, and hits on his root are then dropped.
HitBox* SquadHealth::chest() const {
    for (Object* part : object().children())
        if (HitBox* box = part->get<HitBox>(); box && box->damageMultiplier == 1.0f) return box;
    return nullptr;
}

void SquadHealth::TakeHit(const fw::Hit& hit) {
    if (HitBox* box = chest()) box->TakeHit(hit);
}

void SquadHealth::fall_down() {
    // The soldier stops fighting, leaves the registries and its body goes limp (and is removed
    // later when it has a body remover); nothing is counted.
    for (auto& b : rigidBodies)
        if (b) {
            // With rotation free and the body no longer kinematic, physics can topple it; while he
            // fights, both are held.
            b->set_freeze_rotation(false);
            b->set_kinematic(false);
        }
    for (auto& c : ragdollColliders)
        if (c) c->set_enabled(true);
    if (gunAiming) gunAiming->set_enabled(false);
    if (gun) gun->set_enabled(false);
    if (animator) animator->set_enabled(false);
    if (healthBar) healthBar->object().set_active(false);
    // Leaves both lists, so neither goes on counting a fallen soldier. revive makes no matching
    // call to put him back.
    if (auto* brain = object().get<fw::SoldierBrain>()) {
        if (brain->registry) brain->registry->Unregister(*brain);
        if (brain->spawner) brain->spawner->Unregister(*brain);
    }
    if (auto* remover = object().get<fw::BodyRemover>()) remover->Begin(remover->bodyStayTime);
    set_enabled(false);
}

void SquadHealth::revive() {
    // This is the value on_create recorded; a health set after creation is not restored.
    health = startingHealth;
    diedOnce = false;
    hitByPlayer = false;
    headShot = false;
    // Without this reset the next death would not be call 1, and fall_down would not run again.
    deathCalls_ = 0;
    for (auto& b : rigidBodies)
        if (b) {
            b->set_kinematic(true);
            b->set_freeze_rotation(true);
            b->set_velocity(glm::vec3(0.0f));
            b->set_angular_velocity(glm::vec3(0.0f));
        }
    for (auto& c : ragdollColliders)
        if (c) c->set_enabled(false);
    // The old target is dropped before the brain is enabled again below, so he does not stand up
    // into his last fight.
    if (auto* brain = object().get<fw::SoldierBrain>()) {
        brain->target = nullptr;
        brain->targetBrain = nullptr;
        brain->damaged = false;
        brain->playerAttacked = false;
    }
    if (gunAiming) gunAiming->set_enabled(true);
    if (gun) gun->set_enabled(true);
    if (animator) animator->set_enabled(true);
    if (healthBar) {
        healthBar->set_fill(1.0f);
        healthBar->object().set_active(true);
    }
    set_enabled(true);
}

void SquadHealth::on_frame() {
    if (isEnemy) healthBarStep(*this);
}

}  // namespace sp::squad
