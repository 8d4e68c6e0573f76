/*
 * Checks a source's requests to sound and passes them to the world's AudioSystem, which holds the
 * voices. Playing goes through can_play() and a clip check first, so the system is handed a clip
 * that is not null; stopping and asking whether something sounds skip those checks. Enabling may
 * start the clip, and disabling stops everything the source has sounding.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sp {

namespace {
AudioSystem* audio_of(World& w) {
    auto* audio = w.system<AudioSystem>();
    // Static, so the warning comes once per process, not once per world or source.
    static bool warned = false;
    if (!audio && !warned) {
        warned = true;
        log::warn("audio: no audio system installed; sounds are dropped");
    }
    return audio;
}
}  // namespace

void AudioSource::set_clip(const std::string& name) { clip = ClipLibrary::standard().lookup(name); }

bool AudioSource::can_play(const char* what) const {
    // Created or not: a source added during a scene build may be played from a setup step.
    if (enabled() && object().shown() && !object().destroyed()) return true;
    log::warn("audio: '{}' cannot {}: its source is not active", name(), what);
    return false;
}

void AudioSource::play() {
    if (!can_play("play")) return;
    if (!clip) {
        log::warn("audio: '{}' has no clip to play", name());
        return;
    }
    if (auto* audio = audio_of(world())) audio->play(*this);
}

void AudioSource::stop() {
    // Looks the system up directly rather than through audio_of(), so stopping in a world without
    // audio logs nothing; on_disable() comes here too.
    if (auto* audio = world().system<AudioSystem>()) audio->stop(*this);
}

bool AudioSource::is_playing() const {
    auto* audio = world().system<AudioSystem>();
    return audio && audio->is_playing(*this);
}

void AudioSource::play_one_shot(const ClipRef& one_shot_clip, float volume_scale) {
    if (!can_play("play a one-shot")) return;
    if (!one_shot_clip) {
        log::warn("audio: '{}' was given no clip for a one-shot", name());
        return;
    }
    if (auto* audio = audio_of(world())) audio->play_one_shot(*this, one_shot_clip, volume_scale);
}

void AudioSource::play_one_shot(const std::string& clip_name, float volume_scale) {
    play_one_shot(ClipLibrary::standard().lookup(clip_name), volume_scale);
}

void AudioSource::play_clip_at_point(World& world, const ClipRef& clip, const glm::vec3& position, float volume,
                                     float spatial_blend, float pitch, float min_distance, float max_distance) {
    if (!clip) {
        log::warn("audio: no clip to play at a point");
        return;
    }
    if (auto* audio = audio_of(world))
        audio->play_at_point(clip, position, {volume, spatial_blend, pitch, min_distance, max_distance});
}

void AudioSource::on_enable() {
    // The clip test keeps a source with no clip from logging a warning each time it is enabled.
    if (play_on_enable && clip) play();
}

void AudioSource::on_disable() { stop(); }

}  // namespace sp
