#pragma once
// A sound: mono float samples at the engine's one sample rate, under a name.

#include <memory>
#include <string>
#include <vector>

namespace sp {

// Every clip is generated at this rate and the mixer outputs at it.
inline constexpr int kAudioRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, nominally in [-1, 1]
    int sample_rate = kAudioRate;

    double seconds() const { return static_cast<double>(samples.size()) / sample_rate; }
};

// Clips are shared and never change once made, so a source may outlive the library that made it.
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sp
