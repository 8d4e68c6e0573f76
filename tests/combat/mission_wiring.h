#pragma once
// The mission scene with combat, installed as the game installs it, for tests whose world does
// not come from the app's host.

#include "combat/install.h"
#include "content/mission_scene.h"
#include "engine/core/world.h"

namespace sp::game::testing {

inline void wire_mission_combat(World&) {
    install_combat();
    content::register_mission_scene();
}

}  // namespace sp::game::testing
