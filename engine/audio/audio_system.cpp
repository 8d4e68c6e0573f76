/*
 * Turns requests to play into voices and, once per frame, into a block of stereo samples for the
 * device. start() and play_at_point() record the request and add a voice; after_frame() converts
 * elapsed real time to a number of sample frames, and mix() moves the voices on by that many, then
 * drops those that ended. Voices follow their source's settings live, while clips played at a
 * point carry their own copy. A device that wants no samples has its voices advanced without
 * mixing.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/spatial.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace sp {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    // A null device is replaced here, so device_ can be dereferenced elsewhere without a check.
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    voices_.reserve(kMaxVoices);
    record_.clip.reserve(64);
    record_.object.reserve(64);
}

void AudioSystem::add_voice(Voice v) {
    if (voices_.size() >= kMaxVoices) {
        // The oldest sound that ends by itself gives way; a full house of loops refuses the new one.
        auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) {
            // Voices are kept in starting order, so the first match is the oldest. A voice whose
            // source is gone may also give way, since the next mix would drop it.
            return x.one_shot || !x.from_source || !x.source || !x.source->loop;
        });
        if (victim == voices_.end()) {
            log::warn("audio: too many looping sounds; '{}' was not started", v.clip->name);
            return;
        }
        voices_.erase(victim);
    }
    voices_.push_back(std::move(v));
}

void AudioSystem::play(AudioSource& source) {
    // Only the source's play() voice goes, so its one-shots ring on under the restarted clip.
    std::erase_if(voices_, [&](const Voice& v) { return v.from_source && !v.one_shot && v.source.get() == &source; });
    start(source, source.clip, false, 1.0f);
}

void AudioSystem::play_one_shot(AudioSource& source, const ClipRef& clip, float volume_scale) {
    start(source, clip, true, volume_scale);
}

void AudioSystem::start(AudioSource& source, const ClipRef& clip, bool one_shot, float volume_scale) {
    PlayedSound& rec = record_;  // every field set below; the strings keep their room
    rec.position.reset();
    rec.clip = clip->name;
    rec.volume = source.volume * volume_scale;
    rec.one_shot = one_shot;
    rec.loop = !one_shot && source.loop;
    rec.muted = source.mute;
    rec.pitch = source.pitch;
    if (source.spatial_blend > 0.0f) rec.position = source.object().position();
    rec.object = source.name();
    // Recorded before add_voice(), so a sound turned away for lack of room is still listed.
    device_->record(rec);
    Voice v;
    v.clip = clip;
    v.source = &source;
    v.from_source = true;
    v.one_shot = one_shot;
    v.volume_scale = volume_scale;
    add_voice(std::move(v));
}

void AudioSystem::play_at_point(const ClipRef& clip, const glm::vec3& position, const PointSound& settings) {
    PlayedSound& rec = record_;
    rec.position.reset();
    rec.object.clear();
    rec.loop = rec.muted = false;
    rec.clip = clip->name;
    rec.volume = settings.volume;
    rec.one_shot = true;
    rec.pitch = settings.pitch;
    if (settings.spatial_blend > 0.0f) rec.position = position;
    device_->record(rec);
    Voice v;
    v.clip = clip;
    v.one_shot = true;
    v.point = position;
    v.settings = settings;
    add_voice(std::move(v));
}

void AudioSystem::stop(AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.from_source && v.source.get() == &source; });
}

bool AudioSystem::is_playing(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.from_source && v.source.get() == &source; });
}

void AudioSystem::listener_enabled(AudioListener& listener) {
    // Removing it first keeps one entry per listener and moves a re-enabled one to the back, where
    // listener() looks first.
    listener_disabled(listener);
    listeners_.emplace_back(&listener);
}

void AudioSystem::listener_disabled(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &listener; });
}

AudioListener* AudioSystem::listener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get(); l && l->active_and_enabled()) return l;
    return nullptr;
}

void AudioSystem::prepare_clips(const std::vector<std::string>& names) {
    if (!device_->wants_samples()) return;
    warming_.push_back(ClipLibrary::standard().warm_in_background(names));
}

void AudioSystem::on_scene_loaded(World&) {
    for (ClipWarmup& w : warming_) w.finish();
    warming_.clear();
}

void AudioSystem::after_frame(World& world) {
    // The fraction of a sample frame left over is carried on, so sound does not drift from the
    // clock: 100.6 due gives 100 and keeps 0.6, and another 100.6 then gives 101 and keeps 0.2.
    pending_frames_ += static_cast<double>(world.time().unscaled_delta) * device_->sample_rate();
    int frames = static_cast<int>(std::floor(pending_frames_));
    pending_frames_ -= frames;
    if (frames > 0) mix(frames);
}

void AudioSystem::mix(int frames) {
    const bool wanted = device_->wants_samples();
    if (wanted) block_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    AudioListener* ears = listener();
    glm::vec3 ear_pos{0.0f}, ear_right{1.0f, 0.0f, 0.0f};
    if (ears) {
        ear_pos = ears->object().position();
        ear_right = ears->object().right();
    }
    for (Voice& v : voices_) {
        float volume, pitch, blend, min_d, max_d;
        bool loop = false, muted = false, ignore_listener = false;
        glm::vec3 at;
        if (v.from_source) {
            AudioSource* s = v.source.get();
            if (!s) {
                // Marked here and erased after the loop, because erasing inside it would
                // invalidate the iteration.
                v.done = true;
                continue;
            }
            volume = s->volume * v.volume_scale;
            pitch = s->pitch;
            blend = s->spatial_blend;
            min_d = s->min_distance;
            max_d = s->max_distance;
            // Read on each mix, so clearing loop on the source lets the running clip end at its
            // last sample.
            loop = !v.one_shot && s->loop;
            muted = s->mute;
            ignore_listener = s->ignore_listener_volume;
            at = s->object().position();
        } else {
            volume = v.settings.volume;
            pitch = v.settings.pitch;
            blend = v.settings.spatial_blend;
            min_d = v.settings.min_distance;
            max_d = v.settings.max_distance;
            at = v.point;
        }
        // Muting zeroes the gain but the voice still advances, so unmuting picks up where the clip
        // would have been. A negative volume becomes silence instead of flipping the waveform.
        float gain = muted ? 0.0f : std::max(0.0f, volume);
        if (!ignore_listener) gain *= std::max(0.0f, AudioListener::volume);
        spatial::Placement place;
        if (ears) place = spatial::place(at, ear_pos, ear_right, blend, min_d, max_d);
        mixer::Gains target = spatial::pan_gains(gain * place.gain, place.pan);
        // A new voice starts at its target gains, which keeps the clip's attack; later blocks ramp
        // from the previous gains, because a sudden jump would click.
        mixer::Gains from = v.fresh ? target : v.last;
        v.last = target;
        v.fresh = false;
        double step = mixer::step_for(pitch, v.clip->sample_rate, device_->sample_rate());
        // Samples are made at the first mix that wants them: a device that takes none (headless)
        // times each voice by its clip's declared length and synthesises nothing.
        v.done = wanted ? !mixer::mix_voice(v.clip->ready().samples, v.position, step, loop, from, target, block_.data(), frames)
                        : !mixer::advance_voice(v.clip->length(), v.position, step, loop, frames);
    }
    // Erased before the early return, so voices also end on a device that takes no samples and
    // is_playing() turns false there too.
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    if (!wanted) return;
    mixer::clamp_output(block_);
    device_->submit(block_);
}

}  // namespace sp
