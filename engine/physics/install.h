#pragma once
// Installing physics into a world. Call once, before the first scene; calling again returns the
// physics already there.

namespace sp {

class World;
class PhysicsWorld;

PhysicsWorld& install_physics(World& world);

}  // namespace sp
