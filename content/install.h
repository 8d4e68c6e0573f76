#pragma once
// Wires the game into a world: scenes by build index, templates, sprites, session commands.

namespace sp {
class World;
}

namespace sp::content {

// Registers everything once per process (scenes, templates, session commands) and installs the
// world's game-side systems.
void install(World& world);

}  // namespace sp::content
