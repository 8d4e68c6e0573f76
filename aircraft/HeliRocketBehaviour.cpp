/*
 * Moves the rocket first, then casts a ray over the stretch the next frame should cover, so that
 * it meets a target before passing it. bflag_ marks a rocket that has struck and stops further
 * tests until launch clears it for the next flight.
 */
#include "aircraft/HeliRocketBehaviour.h"

#include "aircraft/strike.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "framework/hit.h"
#include "names/tags.h"

namespace sp::game {

namespace {
constexpr float kTerrainLinger = 0.2f;
constexpr float kIdleRay = 0.01f;
constexpr float kPlayerFlash = 2.0f;  // what the HUD damage indicator is told
}  // namespace

void HeliRocketBehaviour::launch(fw::ObjectPool* bursts) {
    bflag_ = false;
    explosionPool = bursts;
    if (lifetime > 0.0f) fw::release(object(), lifetime);
}

void HeliRocketBehaviour::burst(const glm::vec3& at) {
    if (fw::ObjectPool* pool = explosionPool.get()) pool->Take(at);
    else if (!explosionParticle.empty()) world().instantiate(explosionParticle, at);
}

void HeliRocketBehaviour::on_frame() {
    World& w = world();
    Object& self = object();
    float dt = w.time().delta;
    self.translate(self.forward() * dt * kSpeed);
    if (w.time().scale == 0.0f || bflag_) return;
    PhysicsWorld* physics = PhysicsWorld::of(w);
    if (!physics) return;
    // At 60 frames a second this is about 1.67 units, one frame's travel.
    float reach = dt > 0.0f ? dt * kSpeed : kIdleRay;
    auto hit = physics->raycast(self.position(), self.forward(), reach);
    if (!hit) return;
    Object& struck = *hit->object;
    if (struck.compare_tag(tags::Player)) {
        bflag_ = true;
        fw::Hit h;
        h.damage = static_cast<float>(damageAmount);
        h.direction = self.forward();
        h.attackerPos = self.position();
        h.attacker = &self;
        h.object = &struck;
        h.point = hit->point;
        h.normal = hit->normal;
        // Delivering the hit may remove the player object, so the reference is checked before the
        // message goes out.
        Ref<Object> target(&struck);
        fw::deliver_hit(struck, h);
        if (target) target->send_message("OnDamage", kPlayerFlash);
        burst(hit->point);
        fw::release(self);
    } else if (struck.compare_tag(tags::Terrain)) {
        // The rocket flies on for its last 0.2 s, some 20 units, and the flag keeps it from
        // bursting twice.
        bflag_ = true;
        burst(hit->point);
        fw::release(self, kTerrainLinger);
    }
}

}  // namespace sp::game
