/*
 * Tells the world's AudioSystem when a listener is enabled or disabled, which decides who hears;
 * without an audio system both calls do nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace sp {

float AudioListener::volume = 1.0f;
SP_STATIC(AudioListener, volume);

void AudioListener::on_enable() {
    if (auto* audio = world().system<AudioSystem>()) audio->listener_enabled(*this);
}

void AudioListener::on_disable() {
    if (auto* audio = world().system<AudioSystem>()) audio->listener_disabled(*this);
}

}  // namespace sp
