#pragma once
// The one way the generated parts of the game's machines are put together.

#include <string>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"

namespace sp::content::vehicle_art {

// A generated part placed in its parent's space.
inline Object& shape(World& w, const std::string& name, Object* parent, MeshKind kind, Color c, glm::vec3 at,
                     glm::vec3 scale = glm::vec3(1.0f)) {
    Object& o = w.create(name, parent);
    o.set_local_position(at);
    o.set_local_scale(scale);
    o.add<MeshRenderer>().set(kind, c);
    return o;
}

}  // namespace sp::content::vehicle_art
