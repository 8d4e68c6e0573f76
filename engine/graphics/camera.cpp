/*
 * Builds a camera's view and projection matrices, projects world points to pixels with them, and
 * finds the world's main camera. Both point queries use the same matrices; the window one adds the
 * offset of the view rectangle. The camera lookup is cached per world and keyed by its structure
 * version.
 */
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
    // Bad settings are replaced so the matrix never divides by zero: a near plane of 0 becomes
    // 0.01, and a far plane not beyond near becomes near + 1.
    float fov = glm::clamp(field_of_view, 1.0f, 179.0f);
    float n = near_clip > 0.0f ? near_clip : 0.01f;
    float f = far_clip > n ? far_clip : n + 1.0f;
    return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, n, f);
}

std::optional<glm::vec2> Camera::world_to_screen(const glm::vec3& p, glm::vec2 screen) const {
    glm::vec4 clip = projection(screen.x / screen.y) * view() * glm::vec4(p, 1.0f);
    // At or behind the camera plane the divide below would fail or mirror the point onto the
    // screen.
    if (clip.w <= 0.0f) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up and pixel y down, hence the minus: (0, 0.5) on 1280 by 720 lands at (640,
    // 180).
    return glm::vec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
}

std::optional<glm::vec2> Camera::world_to_window(const glm::vec3& p) const {
    Rect view = scene_view_rect();
    auto at = world_to_screen(p, {std::max(1.0f, view.w), std::max(1.0f, view.h)});
    if (!at) return std::nullopt;
    return *at + glm::vec2(view.x, view.y);
}

Rect scene_view_rect() { return to_window_pixels(ui_safe_screen()); }

namespace {
struct MainCameraCache {
    std::uint64_t version = ~0ull;
    Camera* camera = nullptr;
};
}  // namespace

Camera* main_camera(const World& world) {
    // Asked several times a frame; the answer changes only when cameras come, go, show, hide or
    // are switched on or off.
    MainCameraCache& cache = world.cache<MainCameraCache>();
    if (cache.version == world.structure_version()) return cache.camera;
    Camera* main = nullptr;
    Camera* fallback = nullptr;
    world.for_each_component<Camera>([&](Camera& c) {
        if (main || !c.enabled()) return;
        if (c.is_main) main = &c;
        else if (!fallback) fallback = &c;
    });
    cache = {world.structure_version(), main ? main : fallback};
    return cache.camera;
}

}  // namespace sp
