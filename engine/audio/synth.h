#pragma once
// Small building blocks for generating clips: tones with pitch glides, filtered noise bursts,
// loudness and loop helpers. Everything is deterministic: noise comes from a fixed seed.

#include <cstdint>
#include <vector>

namespace sp::synth {

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// Envelope shared by tones and noise: linear attack, exponential decay (time constant in seconds,
// 0 for none) and a linear release over the last `release` seconds, so nothing ends on a step.
struct Tone {
    double start = 0.0;
    double length = 0.1;
    double f0 = 440.0;
    double f1 = 0.0;  // glide target (exponential), 0 to hold f0
    double amp = 0.5;
    double attack = 0.002;
    double decay = 0.0;
    double release = 0.01;
    Wave wave = Wave::Sine;
    double lowpass = 0.0;  // Hz, 0 for none
};

struct NoiseBurst {
    double start = 0.0;
    double length = 0.1;
    double amp = 0.5;
    double attack = 0.001;
    double decay = 0.0;
    double release = 0.01;
    double lowpass = 0.0;      // Hz at the start, 0 for none
    double lowpass_end = 0.0;  // Hz at the end (linear sweep), 0 to hold
    double highpass = 0.0;     // Hz, 0 for none
    std::uint32_t seed = 1;
};

Buffer silence(double seconds);
void add_tone(Buffer& b, const Tone& t);
void add_noise(Buffer& b, const NoiseBurst& n);
// Scales so the loudest sample has this magnitude (a silent buffer stays silent).
void normalize(Buffer& b, float peak);
// Folds the last `crossfade` seconds onto the start and drops them, so the clip wraps seamlessly.
void make_loop(Buffer& b, double crossfade);
double midi_hz(int note);

}  // namespace sp::synth
