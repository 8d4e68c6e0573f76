#pragma once
// A sound: mono float samples at the engine's one sample rate, under a name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sp {

// Every clip is generated at this rate and the mixer outputs at it.
inline constexpr int kAudioRate = 44100;

struct AudioClip {
    std::string name;
    // Mono, nominally in [-1, 1]. A generated clip makes them when first needed (see ready()).
    mutable std::vector<float> samples;
    int sample_rate = kAudioRate;
    // Set on a generated clip until its samples are made.
    mutable std::function<std::vector<float>()> pending{};

    // Makes the samples of a generated clip, once; a start-up that plays nothing makes none.
    const AudioClip& ready() const {
        if (pending) {
            samples = pending();
            pending = nullptr;
        }
        return *this;
    }
    double seconds() const { return static_cast<double>(ready().samples.size()) / sample_rate; }
};

// Clips are shared and never change once made, so a source may outlive the library that made it.
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sp
