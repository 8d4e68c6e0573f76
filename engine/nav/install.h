#pragma once
// Installing navigation into a world. Call once, before the first scene (and after physics, whose
// colliders it builds from); calling again returns the navigation already there.

namespace sp {

class World;
class NavWorld;

NavWorld& install_navigation(World& world);

}  // namespace sp
