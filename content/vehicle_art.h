#pragma once
// The colours of the game's machines and the one way their generated parts are put together.

#include <string>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"

namespace sp::content::vehicle_art {

inline const Color kHeliGreen = Color::hex(0x5f6648);
inline const Color kJetGrey = Color::hex(0x8d96a0);
inline const Color kCarRed = Color::hex(0xc94f3a);
inline const Color kCabin = Color::hex(0xd8d8d0);
inline const Color kTyre = Color::hex(0x1e1e1e);
inline const Color kDark = Color::hex(0x2b2d30);
inline const Color kRotor = Color::hex(0x3a3c40);
inline const Color kBurnt = Color::hex(0x3a3631);
inline const Color kTrail = Color::hex(0xdfe3e6, 0.45f);
inline const Color kMarking = Color::hex(0xe0453a);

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
