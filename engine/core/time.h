#pragma once
// Frame timing. Scaled durations are 0 while the time scale is 0; game time stands still with them.

#include <cstdint>

namespace sp {

struct Time {
    static constexpr float kFixedStep = 0.02f;

    float scale = 1.0f;
    float delta = 0.0f;           // scaled frame duration
    float unscaled_delta = 0.0f;
    float smoothed_delta = 0.0f;  // moving average of the unscaled duration
    double time = 0.0;            // game seconds since the world started
    double unscaled_time = 0.0;
    float fixed_delta = kFixedStep;
    bool in_physics_step = false;
    std::uint64_t frame = 0;

    void advance(float unscaled_dt) {
        unscaled_delta = unscaled_dt;
        delta = unscaled_dt * scale;
        smoothed_delta = frame == 0 ? unscaled_dt : smoothed_delta + (unscaled_dt - smoothed_delta) * 0.1f;
        time += delta;
        unscaled_time += unscaled_dt;
        ++frame;
    }
};

}  // namespace sp
