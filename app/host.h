#pragma once
// Builds the world a run plays in: services, engine systems and the game's scenes.

#include <memory>

#include "app/options.h"
#include "engine/core/world.h"

namespace sp::app {

std::unique_ptr<World> make_world(const Options& options);

}  // namespace sp::app
