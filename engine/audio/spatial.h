#pragma once
// Where a voice sits for the listener: loudness by distance and a left/right balance.

#include <glm/glm.hpp>

#include "engine/audio/mixer.h"

namespace sp::spatial {

// 1 within min_distance, 0 from max_distance on, and an inverse-distance curve between them,
// shifted so it meets both ends without a step.
float distance_gain(float distance, float min_distance, float max_distance);

// Balance: -1 full left, 0 centre (both channels full), 1 full right.
mixer::Gains pan_gains(float gain, float pan);

struct Placement {
    float gain = 1.0f;
    float pan = 0.0f;
};

// Blends the 2D placement (gain 1, centre) with the 3D one by spatial_blend (0 to 1).
Placement place(const glm::vec3& source, const glm::vec3& listener, const glm::vec3& listener_right,
                float spatial_blend, float min_distance, float max_distance);

}  // namespace sp::spatial
