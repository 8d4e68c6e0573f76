#include "engine/graphics/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace sp {

glm::mat4 Camera::view() const {
    const Object& o = object();
    glm::mat4 rigid = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    // The GL clip space looks down -Z; our objects look down +Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

glm::mat4 Camera::projection(float aspect) const {
    float fov = glm::clamp(field_of_view, 1.0f, 179.0f);
    float n = near_clip > 0.0f ? near_clip : 0.01f;
    float f = far_clip > n ? far_clip : n + 1.0f;
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, n, f);
}

std::optional<glm::vec2> Camera::world_to_screen(const glm::vec3& p, glm::vec2 screen) const {
    glm::vec4 clip = projection(screen.x / screen.y) * view() * glm::vec4(p, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
}

Camera* main_camera(const World& world) {
    Camera* fallback = nullptr;
    for (Camera* c : world.find_components<Camera>()) {
        if (!c->enabled()) continue;
        if (c->is_main) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

}  // namespace sp
