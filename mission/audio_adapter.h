#pragma once
// Stand-in for the engine's audio source until the audio system is part of the build: it holds
// the settings and records what was asked to play, which is all the game code here relies on.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace sp::game {

class AudioSourceAdapter : public Component {
    SP_COMPONENT(AudioSourceAdapter)
public:
    std::string clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool play_on_create = false;
    bool ignore_listener_volume = false;
    bool playing = false;
    std::vector<std::string> one_shots;

    void on_create() override {
        if (play_on_create && !clip.empty()) Play();
    }
    void Play() { playing = !clip.empty(); }
    void Stop() { playing = false; }
    void PlayOneShot(const std::string& name) {
        one_shots.push_back(name);
        playing = true;
    }
    bool isPlaying() const { return playing; }
};

}  // namespace sp::game
