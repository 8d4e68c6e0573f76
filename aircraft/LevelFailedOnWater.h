#pragma once
// The water hazard: the player who wades in drowns, which ends the mission as any death does.
// Soldiers, bodies and grenades in the water are no one's defeat. Near the shore a warning
// tells the player what lies ahead; the drowned body stays where it met the water.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {
class PlayerController;
}

namespace sp::game {

class LevelFailedOnWater : public Component {
    SP_COMPONENT(LevelFailedOnWater)
public:
    Ref<fw::PlayerController> player;
    Ref<Object> warning;        // shown while the player is in play within warnDistance of the shore
    float warnDistance = 5.0f;  // metres

    void on_frame() override;
    void on_trigger_stay(Collider& other) override;

    // Metres from `point` to the water's edge across the ground; 0 inside it.
    float distance_to_shore(const glm::vec3& point) const;
};

}  // namespace sp::game
