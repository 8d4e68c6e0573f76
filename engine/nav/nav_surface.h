#pragma once
// Marks walkable ground: the static solid colliders of this object and of its children become
// walkable navigation mesh. Every other static solid collider is an obstacle agents walk around.

#include "engine/core/component.h"

namespace sp {

class NavSurface : public Component {
    SP_COMPONENT(NavSurface)
};

}  // namespace sp
