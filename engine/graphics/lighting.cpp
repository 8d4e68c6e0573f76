#include "engine/graphics/lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"

namespace sp {

namespace {
glm::vec3 rgb(const Color& c, float k = 1.0f) { return glm::vec3(c.r, c.g, c.b) * k; }

void take_lamps(const World& world, glm::vec3 eye, LightingState& s) {
    // Keep the nearest kMaxLamps by a fixed-size insertion: no list is built per frame.
    std::array<float, kMaxLamps> distance{};
    world.for_each_component<PointLight>([&](PointLight& p) {
        if (!p.enabled() || p.intensity <= 0.0f) return;
        glm::vec3 at = p.object().position();
        float d = glm::length(at - eye) - p.range;
        int slot = s.lamp_count;
        if (slot == kMaxLamps) {
            if (d >= distance[kMaxLamps - 1]) return;
            slot = kMaxLamps - 1;
        } else {
            ++s.lamp_count;
        }
        while (slot > 0 && distance[slot - 1] > d) {
            distance[slot] = distance[slot - 1];
            s.lamps[slot] = s.lamps[slot - 1];
            --slot;
        }
        Lamp& l = s.lamps[slot];
        distance[slot] = d;
        l.position = at;
        l.range = std::max(p.range, 0.1f);
        l.color = rgb(p.color, p.intensity);
        l.cone_cos = p.cone_degrees > 0.0f ? std::cos(glm::radians(std::min(p.cone_degrees, 89.0f))) : -2.0f;
        glm::vec3 f = p.object().forward();
        l.direction = glm::length(f) > 0.0f ? glm::normalize(f) : glm::vec3(0, 0, 1);
    });
}
// Beyond this a shot's flash lights too little of what is on screen to be worth its cost.
constexpr float kFlashReach = 40.0f;

void take_flashes(const World& world, glm::vec3 eye, LightingState& s) {
    const Effects* fx = world.system<Effects>();
    if (!fx) return;
    std::array<float, kMaxFlashLamps> distance{};
    int count = 0;
    for (const Effect& e : fx->active()) {
        // The flame only (its glow is the same shot) and only in the frame of the shot.
        if (e.kind != EffectKind::MuzzleFlash || !e.one_frame || e.strength < 1.0f) continue;
        float d = glm::length(e.position - eye);
        if (d > kFlashReach) continue;
        int slot = count;
        if (slot == kMaxFlashLamps) {
            if (d >= distance[kMaxFlashLamps - 1]) continue;
            slot = kMaxFlashLamps - 1;
        } else {
            ++count;
        }
        std::size_t base = static_cast<std::size_t>(s.scene_lamps);
        while (slot > 0 && distance[slot - 1] > d) {
            distance[slot] = distance[slot - 1];
            s.lamps[base + slot] = s.lamps[base + slot - 1];
            --slot;
        }
        distance[slot] = d;
        s.lamps[base + slot] = flash_lamp(e.position, e.size);
    }
    s.lamp_count = s.scene_lamps + count;
}
}  // namespace

Lamp flash_lamp(const glm::vec3& position, float size) {
    Lamp l;
    l.position = position;
    // A rifle's flame (35 cm) lights about four metres round it; a pistol's less, a cannon's
    // more. Warm and no brighter than a lamp: by day it warms what is near, by night it shows it.
    l.range = std::clamp(size * 12.0f, 2.5f, 8.0f);
    l.color = glm::vec3(1.0f, 0.72f, 0.38f) * 1.4f;
    return l;
}

LightingState scene_lighting(const World& world, const Camera* camera, glm::vec3 eye) {
    LightingState s;
    if (camera) {
        s.sky_top = rgb(camera->sky_top);
        s.sky_horizon = s.haze = rgb(camera->sky_horizon);
        s.haze_start = camera->fog_start;
        // Beyond the camera's fog end the haze has swallowed nine tenths of the colour.
        s.haze_density = std::log(10.0f) / std::max(camera->fog_end - camera->fog_start, 1.0f);
    }
    take_lamps(world, eye, s);
    s.scene_lamps = s.lamp_count;
    take_flashes(world, eye, s);
    if (auto* l = world.find_component<DirectionalLight>(); l && l->enabled()) {
        glm::vec3 f = l->object().forward();
        s.direction = glm::length(f) > 0.0f ? glm::normalize(f) : glm::vec3(0, -1, 0);
        s.sun = rgb(l->color, l->intensity);
        s.ambient = rgb(l->ambient, l->ambient_intensity);
        s.ground = rgb(l->ground_bounce, l->ambient_intensity);
        s.shadow_center = l->shadow_center;
        s.shadow_radius = l->shadow_radius;
        if (l->owns_sky) {
            s.sky_top = rgb(l->sky_top);
            s.sky_horizon = rgb(l->sky_horizon);
            s.haze = rgb(l->haze);
            s.haze_start = l->haze_start;
            s.haze_density = l->haze_density;
            s.stars = l->stars;
        }
        return s;
    }
    s.direction = glm::normalize(glm::vec3(0.45f, -0.8f, 0.35f));
    s.sun = rgb(Color::hex(0xfff4e0), 0.4f);
    s.ambient = rgb(Color::hex(0xdde3ec), 0.8f);
    s.ground = rgb(Color::hex(0x8a7a5a), 0.8f);
    return s;
}

}  // namespace sp
