#pragma once
// Where the player's shot lands on a squad-combat enemy. The game's shot rule (who gets the kill,
// how much damage a shot does) asks this from its filler of the player's shot rules: it finds the
// hit box struck on an object whose root is tagged "Enemy", and nothing for anyone else.

#include <optional>

#include "framework/hit.h"

namespace sp::squad {

class HitBox;

struct BoxHit {
    HitBox* box;
    fw::Hit hit;  // the hit as it lands on that box
};

// None for an object without a hit box or soldier health, and for a squad mate: the framework
// delivers those.
std::optional<BoxHit> enemy_box_hit(const fw::Hit& hit);

}  // namespace sp::squad
