/*
 * Plays one-shot clips, chosen by position in SoundClips, through a single audio source. The named
 * methods in the header all end in PlayClip, and other code reaches the live controller through
 * Sound.
 */
#include "frontend/SoundController.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace sp::game {

Ref<SoundController> SoundController::Sound;
SP_STATIC(SoundController, Sound);

void SoundController::on_create() {
    if (!Sound) {
        // Only the controller that becomes Sound is kept across loads; a duplicate is destroyed
        // without being marked.
        object().keep_across_loads();
        Sound = this;
    } else if (Sound.get() != this) {
        world().destroy(object());
    }
}

void SoundController::PlayClip(std::size_t index) {
    if (!audiosource) return;
    // A short or empty clip list ends in a warning, never in an out-of-range read.
    if (index >= SoundClips.size()) {
        log::warn("SoundController: no clip {} set", index);
        return;
    }
    audiosource->play_one_shot(SoundClips[index], 1.0f);
}

void SoundController::SoundON() {
    if (audiosource) audiosource->mute = false;
}
void SoundController::SoundOFF() {
    if (audiosource) audiosource->mute = true;
}
bool SoundController::isPlayingSound() const { return audiosource && audiosource->is_playing(); }
void SoundController::stopSound() {
    if (audiosource) audiosource->stop();
}

void SoundController::ClickIfAny() {
    if (Sound) Sound->Click();
}

}  // namespace sp::game
