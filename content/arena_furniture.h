#pragma once
// The arena's moving furniture in the mission scene: the car the player can drive, the water
// hazard, the scripted fly-by with its camera cut, the climb enabler, and decorative movers.

#include <glm/glm.hpp>

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::content {

struct FurnitureLinks {
    Object* player = nullptr;       // the player's root
    Object* mainCamera = nullptr;   // the player's camera object
    Object* hud = nullptr;          // where the car's enter control and notices go
    Object* briefing = nullptr;     // the fly-by's camera cut belongs to the briefing only
};

// The drivable car, parked at `at` facing `yaw` degrees, with its enter control in links.hud.
Object& build_car(World& world, Object& parent, glm::vec3 at, float yaw, const FurnitureLinks& links);

// Builds under `arena`, which already holds the "Water" area.
void build_arena_furniture(World& world, Object& arena, const FurnitureLinks& links);

}  // namespace sp::content
