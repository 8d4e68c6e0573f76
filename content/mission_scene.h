#pragma once

namespace sp::content {
// Scene 2: the mission scene ("Mission"), which serves every classic level, the practice
// mission and team deathmatch.
void register_mission_scene();
}  // namespace sp::content
