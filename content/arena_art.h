#pragma once
// The arena's dressing, generated from its layout: windows, doors and roof edges on the
// buildings, crates against their walls, a wall round the edge, hills on the horizon, and soft
// shadows on the ground under whatever stands on it.

#include "content/level_data.h"

namespace sp::content {

// A building's facade pieces, as children of the building block (which is scaled to its size).
void dress_building(World& world, Object& building);

// A dark, soft patch on the ground under a footprint of `size` (x, z), cast a little away from
// the sun; drawn see-through so the sand shows through it.
Object& ground_shadow(World& world, Object& parent, glm::vec3 center, glm::vec2 size, float height);

// Crates, the edge wall and the hills, under `parent`.
void build_scenery(World& world, const ArenaSpec& arena, Object& parent);

}  // namespace sp::content
