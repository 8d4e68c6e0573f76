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
    // A generated clip's length in samples, known before they are made (0: unknown), so a device
    // that takes no samples can time the clip without making it.
    std::size_t declared_length = 0;

    // Its length in samples, making them only when the length was not declared.
    std::size_t length() const { return pending && declared_length ? declared_length : ready().samples.size(); }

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
