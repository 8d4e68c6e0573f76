#pragma once
// The water hazard: the player who wades in drowns, which ends the mission as any death does.
// Soldiers, bodies and grenades in the water are no one's defeat.

#include "engine/core/component.h"

namespace sp::game {

class LevelFailedOnWater : public Component {
    SP_COMPONENT(LevelFailedOnWater)
public:
    void on_trigger_stay(Collider& other) override;
};

}  // namespace sp::game
