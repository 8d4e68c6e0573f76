#pragma once
// The view into the 3D world. The renderer draws from the main camera; game code may also ask it
// where a world point lands on the screen (markers, hints).

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp {

class World;

class Camera : public Component {
    SP_COMPONENT(Camera)
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.1f;
    float far_clip = 1000.0f;
    bool is_main = true;  // read when the cameras change (shown, hidden, enabled, added, removed)
    Color sky_top = Color::hex(0x7fb2e5);
    Color sky_horizon = Color::hex(0xdfe9f2);
    // Distant things fade toward the horizon colour so the arena edge reads as haze.
    float fog_start = 120.0f;
    float fog_end = 600.0f;

    // World to view space; the camera looks along its object's +Z with +Y up.
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;
    // Where a world point appears in reference pixels (origin top-left); empty when behind.
    std::optional<glm::vec2> world_to_screen(const glm::vec3& p, glm::vec2 screen = {1280.0f, 720.0f}) const;
    // Where a world point appears in the window, in window pixels, as the 3D view draws it.
    std::optional<glm::vec2> world_to_window(const glm::vec3& p) const;
};

// The 3D view's rectangle in window pixels: the screen less the banner strips, where the HUD lays
// itself out too, so the aim ray meets the screen at the centre the crosshair is laid out on.
Rect scene_view_rect();

// The shown, enabled camera flagged main (the first such); else the first shown camera; else null.
Camera* main_camera(const World& world);

}  // namespace sp
