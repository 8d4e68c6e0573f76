#pragma once
// The player's shots on squad-combat soldiers go through a rule of the game (who gets the kill,
// how much damage a shot does). This wraps such a rule as a player shot hook: it sees hits on
// an object carrying a hit box whose root object is tagged "Enemy", and claims them.

#include <functional>

#include "framework/hit.h"

namespace sp::squad {

class HitBox;

using ShotRule = std::function<void(HitBox&, const fw::Hit&)>;

std::function<bool(const fw::Hit&)> player_shot_hook(ShotRule rule);

}  // namespace sp::squad
