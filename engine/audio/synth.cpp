/*
 * Renders tones and noise into a buffer of samples by adding to what is already there, so layers
 * can be stacked in any order. A caller sizes the buffer with silence, adds its layers, folds the
 * loop if it needs one, and normalizes last. Each layer runs an oscillator or noise source through
 * optional filters and a shared envelope. Whatever falls past the end of the buffer is dropped,
 * not grown into.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_clip.h"

namespace sp::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Zero and negative times give 0, since a negative value cast to an unsigned size would be
// meaningless.
std::size_t to_samples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kAudioRate));
}

// Multiplies three independent factors. With length 0.28 and release 0.05, time 0.25 leaves 0.03,
// so the release factor is 0.6.
double envelope(double t, double length, double attack, double decay, double release) {
    double a = attack > 0.0 && t < attack ? t / attack : 1.0;
    double d = decay > 0.0 ? std::exp(-t / decay) : 1.0;
    double left = length - t;
    double r = release > 0.0 && left < release ? std::max(0.0, left / release) : 1.0;
    return a * d * r;
}

double wave_at(Wave w, double phase) {  // phase in [0, 1)
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        // Runs from -1 at phase 0 up to 1 at phase 0.5 and back.
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Square: return std::tanh(3.0 * std::sin(kTwoPi * phase));  // rounded, less harsh
        case Wave::Saw: return 2.0 * phase - 1.0;
    }
    return 0.0;
}

// One-pole low-pass coefficient for a cutoff in Hz.
double lowpass_coefficient(double hz) { return 1.0 - std::exp(-kTwoPi * hz / kAudioRate); }

// xorshift32: tiny, fast and the same on every platform.
struct Noise {
    std::uint32_t state;
    // A zero state would stay zero under the shifts and yield a constant, so it is replaced.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the nonzero 32-bit states onto -1 to 1.
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

// Two one-pole stages: a gentler slope than one pole would give sounds muddy.
struct LowPass {
    // With a at 1 the input passes through unchanged; smaller values smooth more.
    double a = 1.0, s1 = 0.0, s2 = 0.0;
    double run(double x) {
        s1 += a * (x - s1);
        s2 += a * (s1 - s2);
        return s2;
    }
};

}  // namespace

Buffer silence(double seconds) { return Buffer(to_samples(seconds), 0.0f); }

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void add_tone(Buffer& b, const Tone& t) {
    std::size_t first = to_samples(t.start);
    std::size_t count = to_samples(t.length);
    double f1 = t.f1 > 0.0 ? t.f1 : t.f0;
    // Log of the pitch ratio, so the glide covers equal intervals in equal times: 1400 to 600 Hz
    // passes about 917 Hz halfway. Needs f0 above zero.
    double ratio = std::log(f1 / t.f0);
    // A held note's pitch is f0 exactly (the glide's factor would be exp(0) = 1): most notes of
    // the music hold, and skipping that exp per sample halves the time to make them.
    const bool glides = ratio != 0.0;
    double phase = 0.0;
    LowPass lp;
    if (t.lowpass > 0.0) lp.a = lowpass_coefficient(t.lowpass);
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        double time = static_cast<double>(i) / kAudioRate;
        double x = wave_at(t.wave, phase);
        if (t.lowpass > 0.0) x = lp.run(x);
        b[first + i] += static_cast<float>(t.amp * envelope(time, t.length, t.attack, t.decay, t.release) * x);
        double hz = glides ? t.f0 * std::exp(ratio * time / t.length) : t.f0;
        // Phase is accumulated step by step, so a changing pitch never makes the wave jump.
        phase += hz / kAudioRate;
        // Keeps phase in the [0, 1) range wave_at expects.
        phase -= std::floor(phase);
    }
}

void add_noise(Buffer& b, const NoiseBurst& n) {
    std::size_t first = to_samples(n.start);
    std::size_t count = to_samples(n.length);
    Noise noise(n.seed);
    LowPass lp, hp;
    if (n.highpass > 0.0) hp.a = lowpass_coefficient(n.highpass);
    // Only a sweeping cutoff needs its coefficient again every sample.
    const bool sweeps = n.lowpass_end > 0.0;
    if (n.lowpass > 0.0) lp.a = lowpass_coefficient(n.lowpass);
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        double time = static_cast<double>(i) / kAudioRate;
        double x = noise.next();
        // Subtracting the low-passed signal leaves the highs.
        if (n.highpass > 0.0) x -= hp.run(x);
        if (n.lowpass > 0.0) {
            // The sweep applies only when lowpass is set too; lowpass_end alone does nothing.
            if (sweeps) lp.a = lowpass_coefficient(n.lowpass + (n.lowpass_end - n.lowpass) * time / n.length);
            x = lp.run(x);
        }
        b[first + i] += static_cast<float>(n.amp * envelope(time, n.length, n.attack, n.decay, n.release) * x);
    }
}

void normalize(Buffer& b, float peak) {
    float top = 0.0f;
    for (float s : b) top = std::max(top, std::abs(s));
    // Avoids dividing by zero on silent or empty buffers.
    if (top <= 0.0f) return;
    float k = peak / top;
    for (float& s : b) s *= k;
}

void make_loop(Buffer& b, double crossfade) {
    // At most half the buffer, so the head and the folded tail cannot overlap.
    std::size_t f = std::min(to_samples(crossfade), b.size() / 2);
    if (f == 0) return;
    std::size_t loop = b.size() - f;
    for (std::size_t i = 0; i < f; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(f);
        // At i = 0 the result is purely b[loop], the sample that followed the new last one, so the
        // wrap continues the sound. The head then takes over linearly.
        b[i] = b[i] * w + b[loop + i] * (1.0f - w);
    }
    b.resize(loop);
}

}  // namespace sp::synth
