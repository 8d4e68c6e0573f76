#pragma once
// The menu's weapon model: an idle spin, or a turn toward whichever side of where the finger
// first touched it now rests; and the hooks its fire animation calls.

#include "engine/core/component.h"

namespace sp::game {

class GunRotate : public Component {
    SP_COMPONENT(GunRotate)
public:
    static constexpr float kIdleSpin = 15.0f;  // degrees a second

    float rotatespeed = 10.0f;  // degrees a second while dragged
    void on_frame() override;

private:
    float _startingPosition = 0.0f;
};

class GunFireAnimation : public Component {
    SP_COMPONENT(GunFireAnimation)
public:
    void start();
    void AfterPlayThisAnimation();
    static void register_operations(OperationTable& t) {
        SP_OP(t, GunFireAnimation, start);
        SP_OP(t, GunFireAnimation, AfterPlayThisAnimation);
    }
};

}  // namespace sp::game
