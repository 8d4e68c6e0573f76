/*
 * Trigger callbacks start and end a camera cut, while the per-frame check ends it early once the
 * governing screen is hidden. The cutIn_ flag ties them together, so an exit with no cut running
 * changes nothing.
 */
#include "aircraft/WarningCheck.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "names/tags.h"

namespace sp::game {

void WarningCheck::cut(bool to_second) {
    if (auto* sound = object().get<AudioSource>()) sound->play();
    show(cam1, !to_second);
    show(cam2, to_second);
    cutIn_ = to_second;
}

bool WarningCheck::allowed() const {
    const Object* screen = onlyWhileShown.get();
    return !screen || screen->shown();
}

// Cameras return here without the sound, and clearing cutIn_ keeps a later trigger exit from
// cutting back a second time.
void WarningCheck::on_frame() {
    if (cutIn_ && !allowed()) {
        show(cam1, true);
        show(cam2, false);
        cutIn_ = false;
    }
}

void WarningCheck::on_trigger_enter(Collider& other) {
    if (other.object().compare_tag(tags::PlaneC) && allowed()) cut(true);
}

void WarningCheck::on_trigger_exit(Collider& other) {
    if (other.object().compare_tag(tags::PlaneC) && cutIn_) cut(false);
}

void EdgeClimbTriggerActivate::on_trigger_enter(Collider&) {
    if (Collider* c = triggerToActivate.get()) c->set_enabled(true);
}

}  // namespace sp::game

namespace sp::game {

void ShownFor::Hide() { object().set_active(false); }

}  // namespace sp::game
