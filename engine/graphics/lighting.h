#pragma once
// The sun of a scene: one directional light shining along its object's forward (+Z), plus the
// ambient light every surface gets. A scene without one gets the default below.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp {

class World;

class DirectionalLight : public Component {
    SP_COMPONENT(DirectionalLight)
public:
    Color color = Color::hex(0xfff4e0);
    float intensity = 0.4f;
    Color ambient = Color::hex(0xdde3ec);
    float ambient_intensity = 0.8f;
};

struct LightingState {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
    glm::vec3 sun{0.0f};                     // colour x intensity
    glm::vec3 ambient{0.0f};
};

// The scene's first shown, enabled light; a high afternoon sun from behind the left shoulder
// of a camera looking north when there is none.
LightingState scene_lighting(const World& world);

}  // namespace sp
