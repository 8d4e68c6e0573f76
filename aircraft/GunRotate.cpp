#include "aircraft/GunRotate.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/animator.h"

namespace sp::game {

void GunRotate::on_frame() {
    World& w = world();
    float dt = w.time().delta;
    const auto& touches = w.input().touches();
    if (touches.empty()) {
        object().rotate({0, 1, 0}, kIdleSpin * dt, Space::Self);
        return;
    }
    const Touch& t = touches.front();
    switch (t.phase) {
        case TouchPhase::Began: _startingPosition = t.position.x; break;
        case TouchPhase::Moved:
            // The side of the first touch decides the direction, not how far the finger went.
            if (t.position.x < _startingPosition) object().rotate({0, 1, 0}, -rotatespeed * dt, Space::Self);
            else if (t.position.x > _startingPosition) object().rotate({0, 1, 0}, rotatespeed * dt, Space::Self);
            break;
        case TouchPhase::Ended: log::info("Touch Phase Ended."); break;
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled: break;
    }
}

void GunFireAnimation::start() {
    if (auto* sound = object().get<AudioSource>()) sound->play();
}

void GunFireAnimation::AfterPlayThisAnimation() {
    auto* animator = object().get_in_children<fw::Animator>(true);
    log::info("Animation layer 0 on {}: state {}", object().name(), animator ? animator->GetInteger("AnimState") : 0);
}

}  // namespace sp::game
