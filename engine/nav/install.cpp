/*
 * Returns the navigation system the world already has, or adds one with default settings.
 */
#include "engine/nav/install.h"

#include <memory>

#include "engine/nav/nav_world.h"

namespace sp {

NavWorld& install_navigation(World& world) {
    if (auto* n = NavWorld::of(world)) return *n;
    return world.add_system(std::make_unique<NavWorld>());
}

}  // namespace sp
