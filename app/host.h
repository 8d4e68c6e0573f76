#pragma once
// Builds the world a run plays in: services, engine systems and the game's scenes.

#include <memory>

#include "app/options.h"
#include "engine/core/world.h"

namespace sp::app {

// A window run gets SDL audio and haptics; a headless one records instead.
std::unique_ptr<World> make_world(const Options& options, bool window = false);

}  // namespace sp::app
