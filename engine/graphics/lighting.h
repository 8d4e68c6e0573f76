#pragma once
// The light of a scene: one sun shining along its object's forward (+Z) that casts the shadows,
// the sky it lights the world from (ambient from above, a bounce from the ground below, the haze
// that swallows distance), and lamps: points or cones that light what is near them. A scene
// without a sun gets the default below, with the sky and haze of its camera.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp {

class World;
class Camera;

class DirectionalLight : public Component {
    SP_COMPONENT(DirectionalLight)
public:
    Color color = Color::hex(0xfff4e0);
    float intensity = 0.4f;
    Color ambient = Color::hex(0xdde3ec);
    float ambient_intensity = 0.8f;
    // When set, the sky and the haze below are this light's, whatever the camera says.
    bool owns_sky = false;
    Color sky_top = Color::hex(0x7fb2e5);
    Color sky_horizon = Color::hex(0xdfe9f2);
    Color ground_bounce = Color::hex(0x8a7a5a);  // what faces turned down catch
    Color haze = Color::hex(0xdfe9f2);
    float haze_start = 40.0f;      // metres before the haze begins
    float haze_density = 0.004f;   // per metre beyond it
    float stars = 0.0f;            // 0 by day; up to 1 on a clear night
    // The square the shadow map covers, centred here; 0 follows the camera at 60 m.
    glm::vec3 shadow_center{0.0f};
    float shadow_radius = 0.0f;
};

// A lamp: a point light, or a cone along its object's forward when `cone_degrees` > 0.
class PointLight : public Component {
    SP_COMPONENT(PointLight)
public:
    Color color = Color::hex(0xffd9a0);
    float intensity = 1.0f;
    float range = 12.0f;         // metres to darkness
    float cone_degrees = 0.0f;   // the half angle of a cone; 0 for all round
};

// The lamps a frame lights with: the weapon light and the nearest few are what a player sees.
inline constexpr int kMaxLamps = 4;
// Besides them, the flames of the shots fired this frame nearest the eye light their surroundings.
inline constexpr int kMaxFlashLamps = 2;
inline constexpr int kMaxAllLamps = kMaxLamps + kMaxFlashLamps;

struct Lamp {
    glm::vec3 position{0.0f};
    float range = 1.0f;
    glm::vec3 color{0.0f};      // colour x intensity
    float cone_cos = -2.0f;     // below -1: all round
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

struct LightingState {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
    glm::vec3 sun{0.0f};                     // colour x intensity
    glm::vec3 ambient{0.0f};                 // from the sky, on faces turned up
    glm::vec3 ground{0.0f};                  // from the ground, on faces turned down
    glm::vec3 sky_top{0.5f, 0.7f, 0.9f};
    glm::vec3 sky_horizon{0.87f, 0.91f, 0.95f};
    glm::vec3 haze{0.87f, 0.91f, 0.95f};
    float haze_start = 120.0f;
    float haze_density = 0.0f;
    float stars = 0.0f;
    glm::vec3 shadow_center{0.0f};
    float shadow_radius = 0.0f;
    // The scene's lamps nearest `eye` first, at most kMaxLamps, then the shots' flashes: in all
    // lamp_count of them, the first scene_lamps the scene's own.
    std::array<Lamp, kMaxAllLamps> lamps{};
    int lamp_count = 0;
    int scene_lamps = 0;
    // The sun's shadow map is drawn unless lamps light the scene: by night the moon casts none.
    bool sun_shadows() const { return scene_lamps == 0; }
};

// The light a muzzle flame `size` metres across throws for its one frame.
Lamp flash_lamp(const glm::vec3& position, float size);

// The scene's first shown, enabled light; a high afternoon sun from behind the left shoulder
// of a camera looking north when there is none. `camera` gives the sky and haze when the light
// does not own them; `eye` picks the nearest lamps.
LightingState scene_lighting(const World& world, const Camera* camera = nullptr, glm::vec3 eye = glm::vec3(0.0f));

}  // namespace sp
