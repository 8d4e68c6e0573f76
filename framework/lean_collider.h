#pragma once
// The collider on the player's lean object: shots that strike it hurt the player.

#include "engine/core/component.h"
#include "framework/hit.h"

namespace sp::fw {

class LeanCollider : public Component, public Damageable {
    SP_COMPONENT(LeanCollider)
public:
    void ApplyDamage(float damage);
    HitOrder hit_order() const override { return HitOrder::Player; }
    // Shots only: a blast reaches the player through the player's own object, once.
    void TakeHit(const Hit& hit) override {
        if (!hit.isExplosion) pass_on(hit);
    }
    static void register_operations(OperationTable& t) { SP_OP(t, LeanCollider, ApplyDamage); }

private:
    // The hit goes on to the player as it came, so he still knows who fired it.
    void pass_on(Hit hit);
};

}  // namespace sp::fw
