#pragma once
// A ball-and-socket joint with cone and twist limits, joining this object's rigid body to another
// (ragdoll limbs). The two bodies stop colliding with each other while joined.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {

namespace detail { struct JointSlot; }
class PhysicsWorld;
class RigidBody;

class Joint : public Component {
    SP_COMPONENT(Joint)
public:
    Joint() = default;
    explicit Joint(RigidBody* connected) : connected_(connected) {}
    ~Joint() override;

    RigidBody* connected_body() const { return connected_.get(); }
    void set_connected_body(RigidBody* b);
    // Pivot in this object's local space; the twist axis is local too.
    glm::vec3 anchor() const { return anchor_; }
    void set_anchor(const glm::vec3& a);
    glm::vec3 axis() const { return axis_; }
    void set_axis(const glm::vec3& a);
    // Limits in degrees.
    float swing_limit() const { return swing_; }
    float twist_limit() const { return twist_; }
    void set_limits(float swing_degrees, float twist_degrees);
    // True once both bodies are in the world and the constraint is live.
    bool connected() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;
    void rebuild();
    PhysicsWorld* physics_ = nullptr;
    detail::JointSlot* slot_ = nullptr;
    Ref<RigidBody> connected_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{0.0f, 1.0f, 0.0f};
    float swing_ = 45.0f;
    float twist_ = 30.0f;
};

}  // namespace sp
