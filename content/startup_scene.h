#pragma once

namespace sp::content {
// Scene 0: the start-up scene ("Startup").
void register_startup_scene();
}
