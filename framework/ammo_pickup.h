#pragma once
// A dropped weapon the player can walk over for rounds: the weapon in his hand gains spare
// ammunition (never past what it is issued with) and the drop goes. A player whose weapon is
// full, or who is down, leaves it lying.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {

class PlayerController;

class AmmoPickup : public Component {
    SP_COMPONENT(AmmoPickup)
public:
    float radius = 1.5f;  // metres from the player's feet, on the ground plane
    int magazines = 2;    // spare rounds given, in magazines of the weapon in hand

    // Gives the rounds when the player stands close enough; true when the drop was taken.
    bool TryGive(PlayerController& player);
    void on_frame() override;

private:
    Ref<PlayerController> player_;
};

}  // namespace sp::fw
