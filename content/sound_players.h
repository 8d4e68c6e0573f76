#pragma once
// The run's sound and music players, for every scene that may be the first one to hold them.

namespace sp {
class World;
}

namespace sp::content {

void build_sound_players(World& w);

}  // namespace sp::content
