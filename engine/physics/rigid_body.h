#pragma once
// A rigid body: gives its object (and the colliders at or below it, down to the next body) mass
// and motion. Dynamic bodies drive their object's transform; kinematic bodies follow it.

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace sp {

namespace detail { struct BodySlot; }
class PhysicsWorld;

class RigidBody : public Component {
    SP_COMPONENT(RigidBody)
public:
    RigidBody() = default;
    explicit RigidBody(float mass) : mass_(mass) {}
    ~RigidBody() override;

    float mass() const { return mass_; }
    void set_mass(float m);
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool on);
    bool use_gravity() const { return gravity_; }
    void set_use_gravity(bool on);
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool on);
    // Damping of linear and angular velocity, 0 (none) to 1 per second.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);

    // Object-local centre of mass. Until set, it is the volume-weighted centre of the colliders.
    glm::vec3 center_of_mass() const;
    void set_center_of_mass(const glm::vec3& local);
    void reset_center_of_mass();
    glm::vec3 world_center_of_mass() const;

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    glm::vec3 angular_velocity() const;  // radians per second, world space
    void set_angular_velocity(const glm::vec3& w);
    glm::vec3 point_velocity(const glm::vec3& world_point) const;

    void add_force(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void add_force_at_position(const glm::vec3& f, const glm::vec3& world_point, ForceMode mode = ForceMode::Force);
    void add_torque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    bool is_sleeping() const;
    void wake_up();
    // Below both speeds (m/s, rad/s) for a couple of seconds, the body and whatever rests on it
    // with it fall asleep until something wakes them. A ragdoll's limbs tremble against their
    // joints well above the default, so corpses raise it.
    float sleep_linear_speed() const { return sleep_linear_; }
    float sleep_angular_speed() const { return sleep_angular_; }
    void set_sleep_speeds(float linear, float angular);
    // A body that trembles in place (a ragdoll's limbs against their joints and the ground) never
    // drops below its sleep speeds. With this on it rests once it and every body it is joined to
    // or lies on have stayed within a couple of centimetres and degrees of one pose for a second,
    // whatever their speeds; it stays where it lies, still hit by rays, until something wakes it.
    bool rests_when_still() const { return rest_when_still_; }

    void set_rest_when_still(bool on) { rest_when_still_ = on; }
    // No moment of inertia below this share (0..1) of the body's largest. A thin limb barely
    // resists a spin about its length, and a twist limit's impulses on it can overshoot from one
    // side to the other faster every step; 1 gives every axis the largest moment.
    float least_inertia_share() const { return least_inertia_share_; }
    void set_least_inertia_share(float share);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;
    void apply();
    PhysicsWorld* physics_ = nullptr;
    detail::BodySlot* slot_ = nullptr;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool gravity_ = true;
    bool freeze_rotation_ = false;
    bool rest_when_still_ = false;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    float sleep_linear_ = 0.8f;
    float sleep_angular_ = 1.0f;
    float least_inertia_share_ = 0.0f;
    std::optional<glm::vec3> com_;
    // Kept while the body is not in a world, so settings made before it joins still hold.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angular_velocity_{0.0f};
};

}  // namespace sp
