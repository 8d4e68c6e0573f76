#pragma once
// A small proving ground for the shooter framework and the squad-combat layer: the player, an
// enemy squad and two of the player's squad mates (both respawning), cover, explosive barrels,
// breakable crates, a mine, a fruit tree and a patch of fire. It plays headless or in a window.

namespace sp {
class World;
}

namespace sp::content {

// The test arena scene (scenes::TestArena), and the soldier templates it spawns.
void register_test_arena();
void build_test_arena(World& world);

}  // namespace sp::content
