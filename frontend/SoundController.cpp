/*
 * Plays interface and reward sounds over one audio source, whose mute flag follows the stored
 * switch. The named sound methods each pass a fixed index to PlayClip.
 */
#include "frontend/SoundController.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "frontend/first_instance.h"
#include "names/store_keys.h"

namespace sp::game {

Ref<SoundController> SoundController::Sound;
SP_STATIC(SoundController, Sound);

void SoundController::on_create() {
    keep_first_instance(Sound, *this);
}

void SoundController::PlayClip(std::size_t index) {
    if (!audiosource) return;
    // With only three clips set, index 3 and above log a warning instead of reading past the end.
    if (index >= SoundClips.size()) {
        log::warn("SoundController: no clip {} set", index);
        return;
    }
    audiosource->play_one_shot(SoundClips[index], 1.0f);
}

// Only the kept instance applies the switch; a later copy leaves its source alone.
void SoundController::on_start() {
    // The player's choice is kept, so a restart does not switch the sounds back on.
    if (Sound.get() == this && audiosource) audiosource->mute = keys::read(world().store(), keys::isSoundOff) != 0;
}

void SoundController::SoundON() {
    keys::write(world().store(), keys::isSoundOff, 0);
    if (audiosource) audiosource->mute = false;
}
void SoundController::SoundOFF() {
    keys::write(world().store(), keys::isSoundOff, 1);
    if (audiosource) audiosource->mute = true;
}

// Reads the store and not the source, so it answers even when no controller is alive.
bool SoundController::IsOff(World& world) { return keys::read(world.store(), keys::isSoundOff) != 0; }
bool SoundController::isPlayingSound() const { return audiosource && audiosource->is_playing(); }
void SoundController::stopSound() {
    if (audiosource) audiosource->stop();
}

void SoundController::ClickIfAny() {
    if (Sound) Sound->Click();
}

}  // namespace sp::game
