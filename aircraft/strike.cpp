/*
 * Measures the angle between directions and uses it to turn an object one step about its own up
 * axis toward a point.
 */
#include "aircraft/strike.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace sp::game {

float angle_between(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

bool yaw_toward(Object& self, const glm::vec3& point, float degrees, float tolerance) {
    glm::vec3 to = point - self.position();
    if (angle_between(self.forward(), to) <= tolerance) return false;
    float side = angle_between(self.right(), to) < 90.0f ? 1.0f : -1.0f;
    self.rotate({0.0f, 1.0f, 0.0f}, side * degrees, Space::Self);
    return true;
}

}  // namespace sp::game
