#include "aircraft/GunRotate.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sp::game {

namespace {
constexpr float kIdleSpin = 15.0f;  // degrees per second with no touch on the screen
}

void GunRotate::on_frame() {
    const float dt = world().time().delta;
    const auto& touches = world().input().touches();
    if (touches.empty()) {
        object().rotate({0.0f, 1.0f, 0.0f}, kIdleSpin * dt);
        return;
    }
    // The direction depends on which side of the touch-down point the finger is, not on speed.
    const Touch& t = touches.front();
    switch (t.phase) {
        case TouchPhase::Began: _startingPosition = t.position.x; break;
        case TouchPhase::Moved:
            if (t.position.x < _startingPosition) object().rotate({0.0f, 1.0f, 0.0f}, -rotatespeed * dt);
            else if (t.position.x > _startingPosition) object().rotate({0.0f, 1.0f, 0.0f}, rotatespeed * dt);
            break;
        case TouchPhase::Ended: log::info("Touch Phase Ended."); break;
        default: break;
    }
}

}  // namespace sp::game
