#pragma once
// The shop's weapon model: an idle spin, or a turn toward the side of the screen the finger has
// moved to from where it touched down.

#include "engine/core/component.h"

namespace sp::game {

class GunRotate : public Component {
    SP_COMPONENT(GunRotate)
public:
    float rotatespeed = 10.0f;  // degrees per second while dragged

    void on_frame() override;

private:
    float _startingPosition = 0.0f;  // screen x where the current touch began
};

}  // namespace sp::game
