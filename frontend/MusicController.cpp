/*
 * Keeps one music player alive across scenes and ties its mute flag to the stored switch. MusicON
 * and MusicOFF change the store and the audio source together, while the volume and mute calls
 * touch the source alone.
 */
#include "frontend/MusicController.h"

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "frontend/first_instance.h"

namespace sp::game {

Ref<MusicController> MusicController::Music;
SP_STATIC(MusicController, Music);

void MusicController::on_create() {
    // The flag stops a later copy, whose object is already being destroyed, from applying the
    // switch in on_start.
    if (!keep_first_instance(Music, *this)) {
        duplicate_ = true;
        return;
    }
    if (audiosource) audiosource->ignore_listener_volume = true;
    if (MusicSlider) MusicSlider->set_value_silently(lowVolumeValue);
}

void MusicController::on_start() {
    if (duplicate_) return;
    // An unset switch reads 0, so music starts unmuted; the call then stores that value.
    if (world().store().get_int(isMusicOff, 0) != 0) MusicOFF();
    else MusicON();
}

void MusicController::MusicON() {
    world().store().set_int(isMusicOff, 0);
    if (audiosource) audiosource->mute = false;
}

void MusicController::MusicOFF() {
    world().store().set_int(isMusicOff, 1);
    if (audiosource) audiosource->mute = true;
}

void MusicController::changeState() {
    if (world().store().get_int(isMusicOff, 0) != 0) MusicON();
    else MusicOFF();
}

void MusicController::BG_menu() {
    // Without a source or a clip the request is dropped and whatever is playing goes on.
    if (!audiosource || MusicClips.empty()) return;
    audiosource->set_clip(MusicClips[0]);
    audiosource->play();
}

void MusicController::lowVolume() {
    if (audiosource) audiosource->volume = lowVolumeValue;
}
void MusicController::fullVolume() {
    if (audiosource) audiosource->volume = 0.4f;
}
void MusicController::MusicValue() {
    if (audiosource && MusicSlider) audiosource->volume = MusicSlider->value();
}
void MusicController::MusicMute() {
    if (audiosource) audiosource->mute = true;
}
void MusicController::MusicResume() {
    if (audiosource) audiosource->mute = false;
}

}  // namespace sp::game
