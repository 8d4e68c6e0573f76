#pragma once
// Tracks every sounding voice, places it for the listener, mixes once per frame and hands the
// block to the device.
//
// Sound runs on unscaled time: a paused game (time scale 0) still lets its clicks, fanfares and
// count-up ticks finish, and music keeps going; pitch is never bent by the time scale.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/core/world.h"

namespace sp {

class AudioSource;
class AudioListener;

struct PointSound {
    float volume = 1.0f;
    float spatial_blend = 1.0f;
    float pitch = 1.0f;
    float min_distance = 1.0f;
    float max_distance = 500.0f;
};

class AudioSystem : public WorldSystem {
public:
    // Past this many voices the oldest one-shot gives way to a new sound.
    static constexpr std::size_t kMaxVoices = 64;

    explicit AudioSystem(std::unique_ptr<AudioDevice> device);

    AudioDevice& device() { return *device_; }
    // Sounds started since the last call, for the snapshot's "audio" list.
    nlohmann::json take_played() { return device_->take_played(); }
    std::size_t voice_count() const { return voices_.size(); }

    // Used by AudioSource and AudioListener.
    void play(AudioSource& source);
    void play_one_shot(AudioSource& source, const ClipRef& clip, float volume_scale);
    void play_at_point(const ClipRef& clip, const glm::vec3& position, const PointSound& settings);
    void stop(AudioSource& source);
    bool is_playing(const AudioSource& source) const;
    void listener_enabled(AudioListener& listener);
    void listener_disabled(AudioListener& listener);
    AudioListener* listener() const;

    // Sounds a scene build started making on worker threads: the load waits for them as it
    // ends, after the navigation mesh is built, so the two overlap.
    void finish_with_the_load(ClipWarmup warmup) { warming_.push_back(std::move(warmup)); }
    // The standard clips a scene will play, made that way before its first frame, so no frame
    // (a victory's fanfare included) makes one. A device that takes no samples needs none:
    // nothing is made.
    void prepare_clips(const std::vector<std::string>& names);
    void on_scene_loaded(World&) override;
    void after_frame(World& world) override;

private:
    struct Voice {
        ClipRef clip;
        Ref<AudioSource> source;  // empty for a clip played at a point
        bool from_source = false;
        bool one_shot = false;
        float volume_scale = 1.0f;
        glm::vec3 point{0.0f};
        PointSound settings;
        double position = 0.0;
        mixer::Gains last;
        bool fresh = true;
        bool done = false;
    };

    void start(AudioSource& source, const ClipRef& clip, bool one_shot, float volume_scale);
    void add_voice(Voice v);
    // Mixes (or, for a device that takes no samples, only advances) every voice by `frames`.
    void mix(int frames);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    PlayedSound record_;  // reused for each record handed to the device
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<float> block_;
    double pending_frames_ = 0.0;
    std::vector<ClipWarmup> warming_;
};

}  // namespace sp
