#pragma once
// Keeps the distance from this pick-up to the player up to date.

#include "engine/core/component.h"

namespace sp::game {

class PickUpBtn : public Component {
    SP_COMPONENT(PickUpBtn)
public:
    static Ref<PickUpBtn> Instance;
    Ref<Object> other;  // the player
    float dist = 0.0f;

    void on_start() override;
    void on_frame() override;
};

}  // namespace sp::game
