/*
 * Splits a missile into a hit test and a warhead that share one hit point. FighterMissileBehaviour
 * casts a long ray ahead and records its first hit; MissileWarhead flies on and blows up on
 * reaching that point. on_enable clears the record, so a reused missile does not go off at its
 * last target.
 */
#include "aircraft/FighterMissileBehaviour.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "framework/blast.h"
#include "framework/object_pool.h"

namespace sp::game {

namespace {
constexpr float kIdleRay = 0.8f;
}

void FighterMissileBehaviour::on_enable() {
    calcFlag_ = false;
    hitPoint_.reset();
    struck_.reset();
}

void FighterMissileBehaviour::on_frame() {
    World& w = world();
    if (calcFlag_ || w.time().scale == 0.0f) return;
    PhysicsWorld* physics = PhysicsWorld::of(w);
    if (!physics) return;
    float dt = w.time().delta;
    // At 0.02 s the ray is 160 units long, while the warhead at its default speed moves 1.4.
    float reach = dt > 0.0f ? dt * kReachPerSecond : kIdleRay;
    Object& self = object();
    auto hit = physics->raycast(self.position(), self.forward(), reach);
    if (!hit) return;
    calcFlag_ = true;
    hitPoint_ = hit->point;
    struck_ = hit->object;
    hit->object->send_message("OnHealthCalc");
}

void MissileWarhead::on_frame() {
    World& w = world();
    Object& self = object();
    float dt = w.time().delta;
    age_ += dt;
    float step = speed * dt;
    auto* test = self.get<FighterMissileBehaviour>();
    if (test && test->hitPoint()) {
        glm::vec3 to = *test->hitPoint() - self.position();
        // The dot product is the distance left along the heading. A point within this step, or
        // already behind, counts as reached.
        if (glm::dot(to, self.forward()) <= step) {
            self.set_position(*test->hitPoint());
            fw::Blast b;
            b.damage = damage;
            b.radius = radius;
            b.source = &self;
            fw::blow_up(self, b);
            return;
        }
    }
    self.translate(self.forward() * step);
    if (age_ >= lifetime) fw::release(self);
}

}  // namespace sp::game
