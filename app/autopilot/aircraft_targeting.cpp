/*
 * Recognises aircraft and estimates the tracked one's velocity from its positions in successive
 * calls, to aim ahead of it.
 */
#include "app/autopilot/aircraft_targeting.h"

#include "aircraft/F16Behaviour.h"
#include "aircraft/HeliBehaviour.h"

namespace sp::app {

bool is_aircraft(const Object& o) { return o.get<game::HeliBehaviour>() || o.get<game::F16Behaviour>(); }

glm::vec3 AircraftTracker::aim_point(const Object& aircraft, double now) {
    glm::vec3 p = aircraft.position();
    if (tracked_ != &aircraft) {
        tracked_ = &aircraft;
        // Another aircraft's last position says nothing about this one's speed, so the first call
        // gives no lead.
        velocity_ = glm::vec3(0.0f);
    } else if (now > lastTime_) {
        // Moving 3 units in 0.1 seconds gives 30 units a second, hence a lead of 3.6 at the
        // default leadTime.
        velocity_ = (p - last_) / static_cast<float>(now - lastTime_);
    }
    last_ = p;
    lastTime_ = now;
    return p + velocity_ * leadTime;
}

glm::vec3 AircraftTracker::ground_below(const Object& aircraft, float ground_y) {
    glm::vec3 p = aircraft.position();
    return {p.x, ground_y, p.z};
}

}  // namespace sp::app
