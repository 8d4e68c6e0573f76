#pragma once
// The arena's moving furniture in the mission scene: the car the player can drive, the water
// hazard, the scripted fly-by with its camera cut, the climb enabler, and decorative movers.

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::content {

struct FurnitureLinks {
    Object* player = nullptr;       // the player's root
    Object* mainCamera = nullptr;   // the player's camera object
    Object* hud = nullptr;          // where the car's enter control goes
    Object* objectives = nullptr;   // the briefing canvas
};

// Builds under `arena`, which already holds the "Water" area.
void build_arena_furniture(World& world, Object& arena, const FurnitureLinks& links);

}  // namespace sp::content
