/*
 * Plays the object's AudioSource on start, and logs the AnimState integer of an Animator found
 * among its children, or 0 when there is none.
 */
#include "aircraft/GunFireAnimation.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/animator.h"

namespace sp::game {

void GunFireAnimation::start() {
    if (auto* sound = object().get<AudioSource>()) sound->play();
}

void GunFireAnimation::AfterPlayThisAnimation() {
    auto* animator = object().get_in_children<fw::Animator>(true);
    log::info("Animation layer 0 on {}: state {}", object().name(), animator ? animator->GetInteger("AnimState") : 0);
}

}  // namespace sp::game
