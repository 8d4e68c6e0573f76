#pragma once
// Health of a squad-combat soldier. Hit boxes hand it their (multiplied) damage; a hit that
// leaves it at or below 0 runs the death step, on every such hit (the game's death step counts
// the first one only). The death step and the enemy health bar are the game's: `deathStep` and
// `healthBarStep` are filled by the scene set-up. Without a death step the soldier just drops
// (and its brain leaves the registry and spawner).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/hook.h"
#include "engine/core/object.h"
#include "framework/hit.h"

namespace sp {
class Image;
class RigidBody;
class Collider;
}  // namespace sp

namespace sp::fw {
class Animator;
}

namespace sp::squad {

class HitBox;

// A hit on the soldier itself (its root, as a scripted hit names it) lands on its chest.
class SquadHealth : public Component, public fw::Damageable {
    SP_COMPONENT(SquadHealth)
public:
    bool isEnemy = true;
    float health = 100.0f;
    float startingHealth = 100.0f;  // the health at creation
    Ref<Image> healthBar;

    std::vector<std::string> weapons;  // templates of the weapon it drops
    int randomWeapon = 0;              // drawn at creation from `weapons`

    bool hitByPlayer = false;
    bool headShot = false;
    bool diedOnce = false;  // the first death has been dealt with
    int id = 0;             // the soldier's kind, as respawners index their templates

    std::vector<Ref<RigidBody>> rigidBodies;
    std::vector<Ref<Collider>> ragdollColliders;
    Ref<Component> gunAiming;  // what aims and moves it (its brain)
    Ref<Component> gun;
    Ref<fw::Animator> animator;

    // The game's hooks: run on every lethal hit, and every frame of an enemy.
    Hook<void(SquadHealth&)> deathStep;
    Hook<void(SquadHealth&)> healthBarStep;

    void ApplyDamage(float damage);
    // Stands a fallen soldier up as it was built: full health, body held upright, brain, gun and
    // animator running, no target, no pending credit. Respawners reuse soldiers this way.
    void revive();
    bool dead() const { return health <= 0.0f; }
    // The hit box of multiplier 1 right under the soldier: where a shot at its chest lands.
    HitBox* chest() const;
    void TakeHit(const fw::Hit& hit) override;
    fw::HitOrder hit_order() const override { return fw::HitOrder::Character; }
    int deathCalls() const { return deathCalls_; }

    static void register_operations(OperationTable& t) { SP_OP(t, SquadHealth, ApplyDamage); }
    void on_create() override;
    void on_frame() override;

private:
    void fall_down();
    int deathCalls_ = 0;
};

}  // namespace sp::squad
