#pragma once
// Where a run starts: a mission the options name, or the start-up scene.

namespace sp {
class World;
}

namespace sp::app {

struct Options;
void enter(World& world, const Options& options);

}  // namespace sp::app
