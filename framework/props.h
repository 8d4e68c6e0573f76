#pragma once
// Scene props that take damage: fruit that falls when hit, breakables, explosive barrels and
// mines. They take hits like everything else that can be hurt; on an object that carries several,
// falling fruit always takes the hit, and one of the others: a breakable, else an explosive, else
// a mine.

#include <set>
#include <string>

#include "engine/core/component.h"
#include "framework/hit.h"

namespace sp::fw {

class FallingFruit : public Component, public Damageable {
    SP_COMPONENT(FallingFruit)
public:
    bool fallen = false;
    // Lets go of the branch: its rigid body stops being kinematic and falls.
    void ApplyDamage(float damage);
    HitOrder hit_order() const override { return HitOrder::Prop; }
    void TakeHit(const Hit& hit) override { ApplyDamage(hit.damage); }
};

class BreakableProp : public Component, public Damageable {
    SP_COMPONENT(BreakableProp)
public:
    float hitPoints = 40.0f;
    std::string brokenTemplate;  // spawned in its place; empty: it just goes
    bool broken = false;
    void ApplyDamage(float damage);
    HitOrder hit_order() const override { return HitOrder::Prop; }
    void TakeHit(const Hit& hit) override { ApplyDamage(hit.damage); }
};

class ExplosiveProp : public Component, public Damageable {
    SP_COMPONENT(ExplosiveProp)
public:
    float hitPoints = 25.0f;
    float blastRadius = 7.0f;
    float blastDamage = 150.0f;
    float blastForce = 14.0f;
    float explodeDelay = 0.12f;  // a short fuse, so a chain of barrels goes off one after another
    bool primed = false;
    bool exploded = false;
    void ApplyDamage(float damage);
    HitOrder hit_order() const override { return HitOrder::Prop; }
    void TakeHit(const Hit& hit) override;
    void Explode();
    static void register_operations(OperationTable& t) { SP_OP(t, ExplosiveProp, Explode); }
};

class Mine : public Component, public Damageable {
    SP_COMPONENT(Mine)
public:
    float blastRadius = 4.5f;
    float blastDamage = 160.0f;
    float blastForce = 12.0f;
    bool exploded = false;
    // A mine goes off whatever the amount.
    void ApplyDamage(float damage);
    HitOrder hit_order() const override { return HitOrder::Prop; }
    void TakeHit(const Hit& hit) override;
    void Detonate();
    // Stepping on it: the player or a soldier entering its trigger.
    void on_trigger_enter(Collider& other) override;
    static void register_operations(OperationTable& t) { SP_OP(t, Mine, Detonate); }
};

}  // namespace sp::fw
