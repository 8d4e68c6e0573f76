/*
 * Turns an object into a delayed blast: launch gives it a body and speed, on_start sets the timer,
 * and Explode bursts it once.
 */
#include "framework/thrown_grenade.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/blast.h"
#include "names/layers.h"

namespace sp::fw {

void ThrownGrenade::launch(const glm::vec3& velocity) {
    Object& o = object();
    // The weapons' default hit mask leaves this layer out, so their shots pass through a grenade.
    set_layer(o, Layer::IgnoreRays);
    if (!o.get<SphereCollider>()) o.add<SphereCollider>(0.08f);
    RigidBody* rb = o.get<RigidBody>();
    if (!rb) rb = &o.add<RigidBody>(0.4f);
    rb->set_velocity(velocity);
}

// The fuse is read here, so it must be set before the component starts.
void ThrownGrenade::on_start() { schedule(SP_OP_NAME(ThrownGrenade, Explode), fuse); }

void ThrownGrenade::Explode() {
    if (exploded) return;
    // Raised before the blast, so a second Explode does nothing, even one made during blow_up.
    exploded = true;
    Blast b;
    b.radius = radius;
    b.damage = damage;
    b.force = force;
    b.source = &object();
    b.byPlayer = byPlayer;
    blow_up(object(), b);
}

}  // namespace sp::fw
