#pragma once
// The team deathmatch pieces of the mission scene: the two environments with their scenery,
// soldiers' roots, spawn points and the player's spawn point, and the mode's screens (start
// panel, top bar, badges, result banners and the completion card).

namespace sp {
class World;
class Object;
}  // namespace sp
namespace sp::game {
class GameController;
}

namespace sp::content {

// Builds both environments and the mode's screens into `gc`. The classic arena is hidden in a
// team deathmatch, where the environments take its place.
void build_team_deathmatch(World& world, game::GameController& gc, Object& classicArena);

}  // namespace sp::content
