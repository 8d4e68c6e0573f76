#pragma once
// Puts combat into the process: the player's aim ray learns to tell live soldiers from dead
// ones and to show their health bars, the mission learns the kill and head-shot counts, and the
// soldiers' corpse template is registered. Call once,
// before the first scene (calling again changes nothing).

namespace sp::game {

void install_combat();

}  // namespace sp::game
