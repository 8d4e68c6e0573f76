#pragma once
// How the autopilot takes on aircraft: it leads a moving aircraft by where it is heading, shoots
// from anywhere within reach rather than walking under it, and walks toward the ground below it
// when it cannot see it.

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sp::app {

bool is_aircraft(const Object& o);

class AircraftTracker {
public:
    // Seconds of lead: makes up for the view easing toward where it was sent.
    float leadTime = 0.12f;
    // An aircraft within this distance is shot at from where the player stands.
    float engageRange = 90.0f;

    // Where to aim at `aircraft` this frame; call once a frame for the current target.
    glm::vec3 aim_point(const Object& aircraft, double now);
    // Where to walk to get a sight of it: the ground below it.
    static glm::vec3 ground_below(const Object& aircraft, float ground_y);
    void reset() { tracked_ = nullptr; }

private:
    const Object* tracked_ = nullptr;
    glm::vec3 last_{0.0f};
    glm::vec3 velocity_{0.0f};
    double lastTime_ = 0.0;
};

}  // namespace sp::app
