#pragma once
// The mixer's sample math, free of devices and objects so it can be checked on its own: one voice
// added into an interleaved stereo block, then the block clamped to the output range.

#include <span>

namespace sp::mixer {

struct Gains {
    float left = 1.0f;
    float right = 1.0f;
};

// Pitch is kept within these bounds so every voice moves forward and a one-shot always ends.
inline constexpr float kMinPitch = 0.05f;
inline constexpr float kMaxPitch = 4.0f;

// Clip samples to advance per output frame.
double step_for(float pitch, int clip_rate, int output_rate);

// Adds `frames` stereo frames of a mono clip into `out` (left, right, left, ...), reading from
// `position` (in clip samples) at `step` with linear interpolation, the gains ramping from `from`
// to `to` across the block so volume changes do not click. `position` is advanced; a looping voice
// wraps, a non-looping one stops at its end. With `out` null the voice only advances, exactly as
// it would have while mixing. Returns whether the voice has more to play.
bool mix_voice(std::span<const float> clip, double& position, double step, bool loop, Gains from, Gains to,
               float* out, int frames);
// Only advances a voice of a clip `length` samples long, as mix_voice does with `out` null: a
// device that takes no samples needs no more than the length.
bool advance_voice(std::size_t length, double& position, double step, bool loop, int frames);

// Hard limit to [-1, 1]: several loud voices at once must not wrap around in the device format.
void clamp_output(std::span<float> out);

}  // namespace sp::mixer
