#pragma once
// How an aircraft turns toward what it means to strike. Its hits go through the framework's one
// damage funnel.

#include "framework/hit.h"

namespace sp::game {

// Turns `self` about its own up axis toward `point` by at most `degrees` (the side is chosen by
// whether the point lies to its right); nothing when it already faces within `tolerance`.
// Returns whether it turned.
bool yaw_toward(Object& self, const glm::vec3& point, float degrees, float tolerance);

// Degrees between two directions; 0 when either is too short to have one.
float angle_between(const glm::vec3& a, const glm::vec3& b);

}  // namespace sp::game
