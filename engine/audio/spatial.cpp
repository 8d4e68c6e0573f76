/*
 * Turns source and listener positions into a gain and pan, and a pan into left and right channel
 * gains. The distance curve feeds the 3D placement, which fades toward the 2D one as the blend
 * drops.
 */
#include "engine/audio/spatial.h"

#include <algorithm>

namespace sp::spatial {

float distance_gain(float distance, float min_distance, float max_distance) {
    // The floor keeps lo / distance finite. If max_distance is not above lo, the two returns
    // settle the result before the division.
    float lo = std::max(min_distance, 1e-3f);
    if (distance <= lo) return 1.0f;
    if (distance >= max_distance) return 0.0f;
    float at_max = lo / max_distance;
    // With lo 1 and max 5, distance 2 gives (0.5 - 0.2) / 0.8 = 0.375.
    return (lo / distance - at_max) / (1.0f - at_max);
}

mixer::Gains pan_gains(float gain, float pan) {
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns the far side down: gain 0.8 at pan 0.5 gives 0.4 left and 0.8 right.
    return {gain * std::min(1.0f, 1.0f - p), gain * std::min(1.0f, 1.0f + p)};
}

Placement place(const glm::vec3& source, const glm::vec3& listener, const glm::vec3& listener_right,
                float spatial_blend, float min_distance, float max_distance) {
    float blend = std::clamp(spatial_blend, 0.0f, 1.0f);
    if (blend <= 0.0f) return {};
    glm::vec3 to_source = source - listener;
    float distance = glm::length(to_source);
    float gain3d = distance_gain(distance, min_distance, max_distance);
    // A source on top of the listener has no direction, so it stays centred instead of dividing by
    // zero.
    float pan3d = distance > 1e-4f ? glm::dot(to_source / distance, listener_right) : 0.0f;
    return {1.0f + (gain3d - 1.0f) * blend, pan3d * blend};
}

}  // namespace sp::spatial
