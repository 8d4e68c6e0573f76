/*
 * Hands back the world's existing PhysicsWorld, or creates one and gives the world ownership of
 * it.
 */
#include "engine/physics/install.h"

#include <memory>

#include "engine/physics/physics_world.h"

namespace sp {

PhysicsWorld& install_physics(World& world) {
    if (auto* p = PhysicsWorld::of(world)) return *p;
    return world.add_system(std::make_unique<PhysicsWorld>());
}

}  // namespace sp
