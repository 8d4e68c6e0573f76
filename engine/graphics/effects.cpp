/*
 * Keeps the world's list of short visual effects and works out how one looks at a given moment.
 * The spawn methods fill in an effect and pass it to add(), which stamps game time and frame.
 * look() derives colour and size from an effect and a time without changing it, and after_frame()
 * removes what has run out.
 */
#include "engine/graphics/effects.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Effects& Effects::of(World& world) {
    if (auto* e = world.system<Effects>()) return *e;
    return world.add_system(std::make_unique<Effects>(world));
}

void Effects::add(Effect e) {
    e.start = world_.time().time;
    e.frame = world_.time().frame;
    // A long firefight must not grow the list without bound: the oldest effect gives way.
    if (effects_.size() >= kMaxEffects) effects_.erase(effects_.begin());
    effects_.push_back(e);
}

void Effects::muzzle_flash(const glm::vec3& position, float size) {
    Effect flame{EffectKind::MuzzleFlash, position, position, size, 0.0, 0.05f};
    flame.one_frame = true;
    add(flame);
    Effect glow = flame;
    glow.size = size * 2.0f;
    glow.strength = 0.25f;
    add(glow);
}

void Effects::tracer(const glm::vec3& from, const glm::vec3& to, float width) {
    add({EffectKind::Tracer, from, to, width, 0.0, 0.09f});
}

void Effects::impact_puff(const glm::vec3& position, float size, Color tint) {
    Effect puff{EffectKind::ImpactPuff, position, position, size, 0.0, 0.45f};
    puff.tint = tint;
    add(puff);
}

void Effects::explosion(const glm::vec3& position, float radius) {
    add({EffectKind::Explosion, position, position, radius, 0.0, 1.2f});
}

void Effects::hit_flash() { add({EffectKind::HitFlash, {}, {}, 1.0f, 0.0, 0.35f}); }

EffectLook Effects::look(const Effect& e, double now) {
    EffectLook l;
    // A zero or negative duration counts as already finished, which also avoids the division.
    l.progress = e.duration > 0 ? std::clamp(static_cast<float>((now - e.start) / e.duration), 0.0f, 1.0f) : 1.0f;
    float t = l.progress, fade = 1.0f - t;
    switch (e.kind) {
        case EffectKind::MuzzleFlash:
            // A one-frame flash is at full strength for the whole of its frame.
            if (e.one_frame) fade = 1.0f;
            // Strength tells the two halves of a flash apart: 1 takes the flame's pale yellow,
            // 0.25 the orange glow.
            l.color = e.strength < 1.0f ? Color::hex(0xffb347, e.strength * fade) : Color::hex(0xfff0a8, fade);
            l.size = e.size * (0.8f + 0.4f * fade);
            break;
        case EffectKind::Tracer:
            l.color = Color::hex(0xfff2b0, 0.9f * fade);
            l.size = e.size;
            break;
        case EffectKind::ImpactPuff:
            // Bursts out fast and hangs while it thins.
            l.color = {e.tint.r, e.tint.g, e.tint.b, 0.85f * fade};
            // The square root puts most of the growth early: a quarter into its life the puff
            // already has 0.35 + 0.65 * 0.5 = 0.675 of its size.
            l.size = e.size * (0.35f + 0.65f * std::sqrt(t));
            break;
        case EffectKind::Explosion:
            // Orange fireball turning to grey smoke while it grows and fades.
            l.color = mix(Color::hex(0xff8a1f, 0.95f), Color::hex(0x6f6f6f, 0.0f), t);
            // Full radius is reached at t = 1 / 1.6 = 0.625, which is 0.75 s into the 1.2 s; after
            // that only the colour changes.
            l.size = e.size * (0.25f + 0.75f * std::min(1.0f, t * 1.6f));
            break;
        case EffectKind::HitFlash:
            l.color = Color::hex(0xe0453a, 0.6f * fade);
            l.size = 1.0f;
            break;
    }
    return l;
}

void Effects::after_frame(World& world) {
    double now = world.time().time;
    std::uint64_t frame = world.time().frame;
    std::erase_if(effects_, [now, frame](const Effect& e) {
        return e.one_frame ? frame != e.frame : now >= e.start + e.duration;
    });
}

}  // namespace sp
