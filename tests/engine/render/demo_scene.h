#pragma once
// Two small content-neutral scenes that show what the renderer draws: a mission-like arena with
// a play HUD and touch controls, and a menu-like card over a 3D backdrop. Builders add to the
// current world; they install the UI systems and generated sprites they need.

namespace sp {

class World;

void build_demo_mission(World& world);
void build_demo_menu(World& world);

}  // namespace sp
