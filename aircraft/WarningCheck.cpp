/*
 * Reacts to aircraft with a camera cut and an on-screen notice, and switches on another trigger.
 * The cut starts and ends on trigger events, with cutIn_ recording that it is running, and the
 * frame check ends it early when its screen goes. The notice starts hidden, waits in on_frame
 * through the briefing, then shows and schedules its own Hide.
 */
#include "aircraft/WarningCheck.h"

#include "aircraft/F16Behaviour.h"
#include "aircraft/HeliBehaviour.h"
#include "aircraft/mission_hooks.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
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

// cutIn_ is tested here rather than allowed(), so a cut that on_frame has already ended doesn't
// sound again.
void WarningCheck::on_trigger_exit(Collider& other) {
    if (other.object().compare_tag(tags::PlaneC) && cutIn_) cut(false);
}

void EdgeClimbTriggerActivate::on_trigger_enter(Collider&) {
    if (Collider* c = triggerToActivate.get()) c->set_enabled(true);
}

}  // namespace sp::game

namespace sp::game {

// Switches the label and not the object, which must stay active for on_frame to end the wait.
void AircraftNotice::set_visible(bool on) {
    if (auto* label = object().get<Label>()) label->enabled_flag = on;
}

void AircraftNotice::prepare(World& w) {
    w.find_component<HeliBehaviour>(true);
    w.find_component<F16Behaviour>(true);
}

void AircraftNotice::on_enable() {
    set_visible(false);  // decided in the frame, once the level's aircraft and briefing are known
    pending_ = true;
}

void AircraftNotice::on_frame() {
    if (!pending_) return;
    World& w = world();
    // Asked before the briefing, so a level without aircraft drops the notice at once.
    if (!w.find_component<HeliBehaviour>() && !w.find_component<F16Behaviour>()) {
        pending_ = false;
        Hide();
        return;
    }
    if (MissionHooks::on_briefing()) return;
    pending_ = false;
    set_visible(true);
    schedule(SP_OP_NAME(AircraftNotice, Hide), seconds);
}

void AircraftNotice::Hide() { object().set_active(false); }

}  // namespace sp::game
