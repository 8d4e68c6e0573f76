/*
 * Turns the world's directional light into direction, sun and ambient values, falling back to
 * fixed daylight when the light found is missing or disabled.
 */
#include "engine/graphics/lighting.h"

#include "engine/core/world.h"

namespace sp {

namespace {
glm::vec3 rgb(const Color& c, float k) { return glm::vec3(c.r, c.g, c.b) * k; }
}  // namespace

LightingState scene_lighting(const World& world) {
    LightingState s;
    if (auto* l = world.find_component<DirectionalLight>(); l && l->enabled()) {
        glm::vec3 f = l->object().forward();
        // A zero forward cannot be normalized, so it becomes straight down.
        s.direction = glm::length(f) > 0.0f ? glm::normalize(f) : glm::vec3(0, -1, 0);
        s.sun = rgb(l->color, l->intensity);
        s.ambient = rgb(l->ambient, l->ambient_intensity);
        return s;
    }
    s.direction = glm::normalize(glm::vec3(0.45f, -0.8f, 0.35f));
    s.sun = rgb(Color::hex(0xfff4e0), 0.4f);
    s.ambient = rgb(Color::hex(0xdde3ec), 0.8f);
    return s;
}

}  // namespace sp
