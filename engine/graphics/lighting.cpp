#include "engine/graphics/lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"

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
}  // namespace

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
