#pragma once
// A body part of a squad-combat soldier: it passes damage on to the soldier's health, scaled by
// its multiplier (a head takes more than a leg). As a Damageable it also takes blasts and, when
// no shot rule of the game claims them first, the player's shots.

#include "engine/core/component.h"
#include "framework/hit.h"

namespace sp::squad {

class SquadHealth;

class HitBox : public Component, public fw::Damageable {
    SP_COMPONENT(HitBox)
public:
    float damageMultiplier = 1.0f;
    Ref<SquadHealth> healthRef;

    // Applies damage × multiplier to the health.
    void ApplyDamage(float damage);
    void TakeHit(const fw::Hit& hit) override { ApplyDamage(hit.damage); }
    fw::HitOrder hit_order() const override { return fw::HitOrder::Location; }

    static void register_operations(OperationTable& t) { SP_OP(t, HitBox, ApplyDamage); }
    void on_create() override;
};

}  // namespace sp::squad
