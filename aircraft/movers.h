#pragma once
// Decorative movers: aircraft flying by, paragliders drifting down, spinning wings and rotors.
// All move by time, so their speed holds at any frame rate.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sp::game {

// Flies along its own forward axis.
class Plane : public Component {
    SP_COMPONENT(Plane)
public:
    static constexpr float kSpeed = 90.0f;  // units a second
    Plane() = default;
    Plane(const glm::vec3& forward, const glm::vec3& position) : forward_(forward), position_(position) {}
    void on_frame() override;

private:
    glm::vec3 forward_{0.0f};
    glm::vec3 position_{0.0f};
};

// Sinks down its own up axis.
class Paraglaider : public Component {
    SP_COMPONENT(Paraglaider)
public:
    static constexpr float kSinkSpeed = 3.0f;  // units a second
    void on_frame() override;
};

// Spins about its own x axis at 1000 degrees a second.
class WingsRotate : public Component {
    SP_COMPONENT(WingsRotate)
public:
    void on_frame() override;
};

// Turns by `direction` x `rotationSpeed` degrees a second, in its own space, on physics steps.
class SimpleRotator : public Component {
    SP_COMPONENT(SimpleRotator)
public:
    float rotationSpeed = 10.0f;
    glm::vec3 direction{0.0f};
    void on_physics_step() override;
};

}  // namespace sp::game
