#pragma once
// A simple damageable enemy without ragdoll or brain (the helicopter, later the jets): it counts
// itself as an enemy, and at death leaves its wreck, counts the kill and goes.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/hit.h"

namespace sp::game {

class EnemyDamage : public Component, public fw::Damageable {
    SP_COMPONENT(EnemyDamage)
public:
    float hitpoints = 100.0f;
    std::string deadbody;  // wreck template spawned at death
    Ref<Object> wreck;     // the wreck built hidden ahead of time; shown at death in its place

    void ApplyDamage(float damage);
    bool dead() const { return dead_; }

    fw::HitOrder hit_order() const override { return fw::HitOrder::Simple; }
    void TakeHit(const fw::Hit& hit) override { ApplyDamage(hit.damage); }

    void on_create() override;

private:
    bool dead_ = false;
};

}  // namespace sp::game
