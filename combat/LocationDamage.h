#pragma once
// A body-part hit zone of a soldier: scales the player's damage by the part's multiplier, hands
// the hit to the soldier's health with the part's own body, and counts head shots.

#include "engine/core/component.h"

namespace sp::game {

class LocationDamage : public Component {
    SP_COMPONENT(LocationDamage)
public:
    static Ref<LocationDamage> instance;
    // Head shots of the running mission; the completion reward pays for them.
    static int HeadShotCounter;

    void on_create() override;
};

}  // namespace sp::game
