#pragma once
// Shot and sight traces that start inside a body: the nearest hit along the ray that is not
// part of the shooter's own object tree.

#include <optional>

#include "engine/physics/physics_types.h"

namespace sp {
class World;
}

namespace sp::fw {

// `part` is `whole` or lies below it.
bool is_part_of(const Object* part, const Object* whole);

std::optional<RaycastHit> nearest_hit_outside(const World& world, const Object& self, const glm::vec3& from,
                                              const glm::vec3& dir, float distance, LayerMask mask);

}  // namespace sp::fw
