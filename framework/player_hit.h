#pragma once
// Where one of the player's hits goes once it has struck an object: first the game's shot rules
// (squad soldiers), then, by the object's layer, the soldiers' damage components (layer 13) or
// the props (layer 0). Weapons and the scripted `damage` command both deliver through here.

#include "framework/hit.h"

namespace sp::fw {

class PlayerController;

// Returns whether anything took the hit.
bool dispatch_player_hit(PlayerController* player, const Hit& hit);

}  // namespace sp::fw
