#include "framework/thrown_grenade.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/blast.h"

namespace sp::fw {

void ThrownGrenade::launch(const glm::vec3& velocity) {
    Object& o = object();
    o.set_layer(2);
    if (!o.get<SphereCollider>()) o.add<SphereCollider>(0.08f);
    RigidBody* rb = o.get<RigidBody>();
    if (!rb) rb = &o.add<RigidBody>(0.4f);
    rb->set_velocity(velocity);
}

void ThrownGrenade::on_start() { schedule("Explode", fuse); }

void ThrownGrenade::Explode() {
    if (exploded) return;
    exploded = true;
    Blast b;
    b.center = object().position();
    b.radius = radius;
    b.damage = damage;
    b.force = force;
    b.source = &object();
    b.byPlayer = byPlayer;
    // The blast first: destroying outside a frame takes this component with it at once.
    World& w = world();
    Object& self = object();
    detonate(w, b);
    w.destroy(self);
}

}  // namespace sp::fw
