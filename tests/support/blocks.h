#pragma once
// Small physics layouts for tests: boxes and a walkable floor.

#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"

namespace sp::testing {

inline Object& box(World& w, const std::string& name, const glm::vec3& at, const glm::vec3& size, int layer = 0) {
    Object& o = w.create(name);
    o.set_layer(layer);
    o.set_position(at);
    o.add<BoxCollider>(size);
    return o;
}

// A floor with its top at y 0, walkable, `half` metres from the centre to each edge.
inline Object& walkable_floor(World& w, float half) {
    Object& f = box(w, "Floor", {0.0f, -0.5f, 0.0f}, {2 * half, 1.0f, 2 * half});
    f.add<NavSurface>();
    return f;
}

}  // namespace sp::testing
