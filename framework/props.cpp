/*
 * Turns damage into a one-time result: a fruit drops, a breakable gives way to its broken
 * template, and an explosive or a mine calls blow_up. A flag is set before the effect runs, so a
 * repeated or nested call returns at once. The explosive waits out a scheduled fuse, while the
 * mine goes off within the call that triggers it.
 */
#include "framework/props.h"

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/blast.h"
#include "framework/player_controller.h"
#include "framework/soldier_brain.h"

namespace sp::fw {

void FallingFruit::ApplyDamage(float) {
    if (fallen) return;
    fallen = true;
    RigidBody* rb = object().get<RigidBody>();
    if (!rb) rb = &object().add<RigidBody>(0.5f);
    rb->set_kinematic(false);
    rb->set_use_gravity(true);
    rb->wake_up();
}

void BreakableProp::ApplyDamage(float damage) {
    if (broken) return;
    hitPoints -= damage;
    // Exactly 0 breaks it: from the default 40, hits of 25 and 15 are enough.
    if (hitPoints > 0.0f) return;
    broken = true;
    Effects::of(world()).impact_puff(object().position(), 1.2f);
    if (!brokenTemplate.empty() && World::has_template(brokenTemplate))
        world().instantiate(brokenTemplate, object().position(), object().rotation(), object().parent());
    world().destroy(object());
}

void ExplosiveProp::ApplyDamage(float damage) {
    if (primed) return;
    hitPoints -= damage;
    if (hitPoints > 0.0f) return;
    primed = true;
    schedule(SP_OP_NAME(ExplosiveProp, Explode), explodeDelay);
}

void ExplosiveProp::TakeHit(const Hit& hit) {
    if (!object().get<BreakableProp>()) ApplyDamage(hit.damage);
}

void ExplosiveProp::Explode() {
    if (exploded) return;
    // Explode is also a registered operation that can run with no hit before it; setting primed
    // here keeps a later hit from scheduling another fuse.
    exploded = primed = true;
    Blast b;
    b.radius = blastRadius;
    b.damage = blastDamage;
    b.force = blastForce;
    b.source = &object();
    blow_up(object(), b);
}

void Mine::ApplyDamage(float) { Detonate(); }

void Mine::TakeHit(const Hit& hit) {
    if (!object().get<BreakableProp>() && !object().get<ExplosiveProp>()) ApplyDamage(hit.damage);
}

void Mine::Detonate() {
    if (exploded) return;
    exploded = true;
    Blast b;  // a mine's blast has no attacker
    b.radius = blastRadius;
    b.damage = blastDamage;
    b.force = blastForce;
    blow_up(object(), b);
}

void Mine::on_trigger_enter(Collider& other) {
    Object& o = other.object();
    if (o.get_in_parent<PlayerController>() || o.get_in_parent<SoldierBrain>()) Detonate();
}

}  // namespace sp::fw
