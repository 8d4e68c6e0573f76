#include "framework/impact_effects.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "framework/player_controller.h"
#include "names/layers.h"

namespace sp::fw {

namespace {

const Color kBrass{0.78f, 0.6f, 0.25f, 1.0f};
const Color kHole{0.12f, 0.11f, 0.1f, 1.0f};
constexpr float kCasingLife = 2.5f;  // seconds a casing lies before it is cleared away
constexpr float kPlayerCasingLife = 1.0f;  // the player's own are cleared as they land
constexpr float kGravity = 9.81f;

// A repeatable spread for effects that must not draw from the game's random stream (which
// would change how the fight goes).
float wobble(int n, float salt) {
    float x = std::sin(static_cast<float>(n) * 12.9898f + salt * 78.233f) * 43758.547f;
    return (x - std::floor(x)) * 2.0f - 1.0f;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color lighter(const Color& c, float k) {
    return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, 1.0f};
}

// The colour of the dust a shot raises from what it struck: sand kicks up darker than it lies
// (so the spray reads against it), plaster and concrete go up as pale dust.
Color struck_colour(const Collider* collider, bool ground) {
    if (collider)
        if (const MeshRenderer* look = collider->object().get<MeshRenderer>()) {
            const Color& c = look->color;
            return ground ? Color{c.r * 0.72f, c.g * 0.68f, c.b * 0.62f, 1.0f}
                          : mix(lighter(c, 0.25f), Effects::kSmokeGrey, 0.3f);
        }
    return Effects::kSmokeGrey;
}

}  // namespace

void ImpactEffects::on_start() { fill_pools(); }

void ImpactEffects::fill_pools() {
    if (filled_) return;
    filled_ = true;
    World& w = world();
    for (Mark& m : marks_) {
        Object& o = w.create("BulletMark");
        set_layer(o, Layer::Props);
        auto& look = o.add<MeshRenderer>().set(MeshKind::Cylinder, kHole);
        look.visible = false;
        m.object = &o;
        m.look = &look;
    }
    for (Casing& c : casings_) {
        Object& o = w.create("ShellCasing");
        set_layer(o, Layer::Props);
        o.set_local_scale({0.012f, 0.03f, 0.012f});
        auto& look = o.add<MeshRenderer>().set(MeshKind::Cylinder, kBrass);
        look.visible = false;
        c.object = &o;
        c.look = &look;
    }
}

void ImpactEffects::on_destroy() {
    for (Mark& m : marks_)
        if (Object* o = m.object.get()) world().destroy(*o);
    for (Casing& c : casings_)
        if (Object* o = c.object.get()) world().destroy(*o);
}

void ImpactEffects::Tracer(const glm::vec3& direction, const glm::vec3& start, float tracerDist, float, bool shotByPlayer) {
    eject_casing(direction, start, shotByPlayer);
    // Soldiers' rounds all show; the player's gun is loaded one tracer in three.
    if (shotByPlayer && playerRounds_++ % kPlayerTracerEvery != 0) return;
    glm::vec3 from = start + direction * std::max(0.0f, tracerDist);
    Effects::of(world()).tracer(from, from + direction * tracerLength);
    ++tracersDrawn;
}

void ImpactEffects::eject_casing(const glm::vec3& direction, const glm::vec3& muzzle, bool shotByPlayer) {
    if (!filled_) return;  // not started yet: no pool to take from
    Casing& c = casings_[static_cast<std::size_t>(nextCasing_)];
    nextCasing_ = (nextCasing_ + 1) % kCasings;
    Object* o = c.object.get();
    if (!o) return;
    if (c.age < 0.0f) ++live_casings_;
    ++casingsEjected;
    glm::vec3 along = glm::length(direction) > 1e-5f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), along);
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    // Out of the ejection port, a hand's width behind the muzzle, to the right and up.
    float back = shotByPlayer ? 0.3f : 0.45f;
    o->set_position(muzzle - along * back + right * 0.04f);
    int n = casingsEjected;
    c.velocity = right * (1.8f + 0.4f * wobble(n, 1.0f)) + glm::vec3(0, 1.6f + 0.3f * wobble(n, 2.0f), 0) -
                 along * (0.3f + 0.2f * wobble(n, 3.0f));
    c.spin = glm::vec3(9.0f + 3.0f * wobble(n, 4.0f), 0.0f, 14.0f + 4.0f * wobble(n, 5.0f));
    // Where the gun is held at about shoulder height: the casing comes down at the shooter's feet.
    c.floor = muzzle.y - (shotByPlayer ? 1.5f : 1.36f);
    c.age = 0.0f;
    c.bounces = 0;
    c.player = shotByPlayer;
    if (MeshRenderer* look = c.look.get()) look->visible = true;
}

void ImpactEffects::on_frame() {
    if (live_casings_ == 0) return;
    float dt = world().time().delta;
    if (dt <= 0.0f) return;
    for (Casing& c : casings_) {
        if (c.age < 0.0f) continue;
        Object* o = c.object.get();
        c.age += dt;
        if (!o || c.age > (c.player ? kPlayerCasingLife : kCasingLife)) {
            c.age = -1.0f;
            --live_casings_;
            if (MeshRenderer* look = c.look.get()) look->visible = false;
            continue;
        }
        glm::vec3 p = o->position();
        if (p.y <= c.floor + 0.006f && c.bounces >= 2) continue;  // lying on the ground
        c.velocity.y -= kGravity * dt;
        p += c.velocity * dt;
        if (p.y < c.floor + 0.006f) {
            // A light bounce, then it rolls to a stop on its side.
            p.y = c.floor + 0.006f;
            if (c.player) {
                // The player's own land out of sight at his feet; lying there they would only
                // clutter the bottom of his view.
                c.age = kPlayerCasingLife + 1.0f;
                continue;
            }
            c.velocity = glm::vec3(c.velocity.x * 0.35f, -c.velocity.y * 0.3f, c.velocity.z * 0.35f);
            c.spin *= 0.4f;
            if (++c.bounces >= 2) {
                o->set_rotation(glm::angleAxis(1.5708f, glm::vec3(0, 0, 1)) *
                                glm::angleAxis(c.spin.x, glm::vec3(1, 0, 0)));
            }
        }
        o->set_position(p);
        if (c.bounces < 2) o->set_rotation(o->rotation() * glm::quat(c.spin * dt));
    }
}

void ImpactEffects::Impact(Collider* collider, const glm::vec3& point, bool, bool melee, const glm::vec3& normal) {
    glm::vec3 n = glm::length(normal) > 1e-5f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    bool ground = n.y > 0.7f;
    float size = melee ? 0.25f : ground ? 0.7f : 0.5f;
    // Raised off the surface by a third of its width, so the surface does not cut it in half.
    Effects::of(world()).impact_puff(point + n * (size * 0.33f), size, struck_colour(collider, ground));
    ++impactsDrawn;
    // Marks stay on still scenery only: not on soldiers, nor on anything that can move away.
    if (!collider || melee || collider->attached_rigid_body() || collider->layer() == static_cast<int>(Layer::Soldiers))
        return;
    if (!filled_) return;
    Mark& m = marks_[static_cast<std::size_t>(nextMark_)];
    nextMark_ = (nextMark_ + 1) % kMarks;
    Object* o = m.object.get();
    if (!o) return;
    // A scuff in the sand is wider and softer than a hole in a wall.
    float width = ground ? 0.2f + 0.05f * wobble(impactsDrawn, 6.0f) : 0.09f + 0.02f * wobble(impactsDrawn, 7.0f);
    o->set_position(point + n * 0.004f);
    o->set_rotation(glm::rotation(glm::vec3(0, 1, 0), n) * glm::angleAxis(wobble(impactsDrawn, 8.0f) * 3.1416f, glm::vec3(0, 1, 0)));
    o->set_local_scale({width, 0.004f, width * (ground ? 0.8f : 1.0f)});
    if (MeshRenderer* look = m.look.get()) {
        Color surface = collider->object().get<MeshRenderer>() ? collider->object().get<MeshRenderer>()->color : kHole;
        look->color = ground ? Color{surface.r * 0.72f, surface.g * 0.68f, surface.b * 0.62f, 1.0f} : kHole;
        look->visible = true;
    }
    marksLeft = std::min(marksLeft + 1, kMarks);
}

ImpactEffects* ImpactEffects::for_player(const World& world, const PlayerController* player) {
    if (player && player->weaponObj)
        if (auto* fx = player->weaponObj->get<ImpactEffects>()) return fx;
    return world.find_component<ImpactEffects>(true);
}

}  // namespace sp::fw
