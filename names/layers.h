#pragma once
// The physics layers the game puts objects on. Layer numbers are part of what the level code and
// the collision rules agree on, so they are written here once and used by name everywhere else.

#include <initializer_list>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"

namespace sp {

enum class Layer : int {
    Props = 0,       // scene props: crates, barrels, walls that take hits
    IgnoreRays = 2,  // left out of every shot, aim and ground ray
    Player = 9,
    Soldiers = 13,   // soldiers and their hit zones
    PlayerLean = 20, // the player's lean collider
};

constexpr int layer_index(Layer l) { return static_cast<int>(l); }
constexpr LayerMask mask_of(Layer l) { return layer_bit(layer_index(l)); }
constexpr LayerMask mask_of(std::initializer_list<Layer> layers) {
    LayerMask m = 0;
    for (Layer l : layers) m |= mask_of(l);
    return m;
}
// Every layer except the given ones.
constexpr LayerMask mask_except(std::initializer_list<Layer> layers) { return ~mask_of(layers); }

inline void set_layer(Object& o, Layer l) { o.set_layer(layer_index(l)); }
inline bool on_layer(const Object& o, Layer l) { return o.layer() == layer_index(l); }
inline bool on_layer(const Collider& c, Layer l) { return c.layer() == layer_index(l); }

}  // namespace sp
