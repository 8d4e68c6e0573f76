/*
 * Resamples clips into an interleaved stereo block. step_for() gives how many clip samples to move
 * per output frame, mix_voice() adds one voice to the block at that pace, and clamp_output()
 * limits the finished sum. A false result from mix_voice() or advance_voice() means the voice has
 * ended.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace sp::mixer {

double step_for(float pitch, int clip_rate, int output_rate) {
    float p = std::clamp(pitch, kMinPitch, kMaxPitch);
    // With p at 1, a 22050 clip on a 44100 output moves 0.5 samples per frame.
    return static_cast<double>(p) * clip_rate / output_rate;
}

bool advance_voice(std::size_t length, double& position, double step, bool loop, int frames) {
    if (length == 0) return false;
    const double n = static_cast<double>(length);
    position += step * frames;
    if (loop) {
        position = std::fmod(position, n);
        return true;
    }
    return position < n;
}

bool mix_voice(std::span<const float> clip, double& position, double step, bool loop, Gains from, Gains to,
               float* out, int frames) {
    const double n = static_cast<double>(clip.size());
    if (clip.empty()) return false;
    if (!out) return advance_voice(clip.size(), position, step, loop, frames);
    const float inv = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    for (int k = 0; k < frames; ++k) {
        if (position >= n) {
            if (!loop) return false;
            // A large step can pass several ends at once, which one subtraction would not undo:
            // 10.5 in a clip of 4 becomes 2.5.
            position = std::fmod(position, n);
        }
        auto i = static_cast<std::size_t>(position);
        float frac = static_cast<float>(position - static_cast<double>(i));
        // The last sample blends toward the first when looping, which joins the seam, and toward
        // silence otherwise.
        float next = i + 1 < clip.size() ? clip[i + 1] : (loop ? clip[0] : 0.0f);
        float s = clip[i] + (next - clip[i]) * frac;
        // Over 4 frames t runs 0.25, 0.5, 0.75, 1, so the block ends on the target gains.
        float t = static_cast<float>(k + 1) * inv;
        out[2 * k] += s * (from.left + (to.left - from.left) * t);
        out[2 * k + 1] += s * (from.right + (to.right - from.right) * t);
        position += step;
    }
    if (position >= n) {
        if (!loop) return false;
        position = std::fmod(position, n);
    }
    return true;
}

void clamp_output(std::span<float> out) {
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace sp::mixer
