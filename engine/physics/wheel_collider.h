#pragma once
// A raycast wheel on a car. Put it on a child object of the car's rigid body, at the top of the
// wheel's suspension travel: the wheel centre hangs up to suspension_distance below it. The car's
// +Z is forward and +Y up.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace sp {

class PhysicsWorld;
class RigidBody;

class WheelCollider : public Component {
    SP_COMPONENT(WheelCollider)
public:
    WheelCollider() = default;
    explicit WheelCollider(float radius) : radius_(radius) {}
    ~WheelCollider() override;

    float radius() const { return radius_; }
    void set_radius(float r);
    float suspension_distance() const { return suspension_; }
    void set_suspension_distance(float d);
    // Suspension spring per unit of car mass, and grip.
    float suspension_stiffness = 20.0f;
    float suspension_damping = 2.3f;
    float suspension_compression = 4.4f;
    float friction_slip = 10.5f;

    // Newton metres: motor drives the wheel, brake resists its turning; both are kept until changed.
    float motor_torque = 0.0f;
    float brake_torque = 0.0f;
    // Degrees about the car's up axis; positive turns right.
    float steer_angle = 0.0f;

    // Revolutions per minute, positive rolling forward.
    float rpm() const { return rpm_; }
    bool is_grounded() const { return grounded_; }
    // The wheel's centre and orientation, for placing its model.
    void get_world_pose(glm::vec3& position, glm::quat& rotation) const;
    RigidBody* attached_rigid_body() const { return body_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    RigidBody* body_ = nullptr;
    int index_ = -1;
    float radius_ = 0.35f;
    float suspension_ = 0.3f;
    float rpm_ = 0.0f;
    bool grounded_ = false;
    glm::vec3 pose_position_{0.0f};
    glm::quat pose_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace sp
