#pragma once
// A sound emitter on an object. The fields are per-scene settings and may change while a clip
// plays (volume, mute and pitch take effect on the next mix). Sounds need an AudioSystem in the
// world; without one they are dropped (logged once).

#include <glm/glm.hpp>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace sp {

class AudioSource : public Component {
    SP_COMPONENT(AudioSource)
public:
    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;  // keeps playing, silently
    bool loop = false;  // applies to play(), never to one-shots
    float spatial_blend = 0.0f;  // 0: 2D, the same everywhere; 1: fully placed at the object
    bool ignore_listener_volume = false;
    float min_distance = 1.0f;
    float max_distance = 500.0f;
    bool play_on_enable = false;  // starts play() whenever the source becomes active

    // Looks the clip up in the standard library (an unknown name is logged and clears the clip).
    void set_clip(const std::string& name);

    // Starts `clip` from the beginning, replacing this source's running play() sound.
    void play();
    // Stops the play() sound and every one-shot of this source.
    void stop();
    // True while the play() sound or any one-shot of this source is sounding.
    bool is_playing() const;
    // Plays a clip once over whatever is playing, at volume × volume_scale; it does not replace
    // `clip` and is stopped by stop().
    void play_one_shot(const ClipRef& one_shot_clip, float volume_scale = 1.0f);
    void play_one_shot(const std::string& clip_name, float volume_scale = 1.0f);

    // Plays a clip once at a world position, tied to no object (it finishes even if the caller is
    // destroyed).
    static void play_clip_at_point(World& world, const ClipRef& clip, const glm::vec3& position, float volume = 1.0f,
                                   float spatial_blend = 1.0f, float pitch = 1.0f, float min_distance = 1.0f,
                                   float max_distance = 500.0f);

    static void register_operations(OperationTable& t) {
        SP_OP(t, AudioSource, play);
        SP_OP(t, AudioSource, stop);
    }

    void on_enable() override;
    void on_disable() override;

private:
    bool can_play(const char* what) const;
};

}  // namespace sp
