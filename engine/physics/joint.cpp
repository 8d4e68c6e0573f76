/*
 * Keeps joints registered with the physics world and turns them into Bullet cone-twist
 * constraints. Enabling adds a joint, disabling or destroying removes it, and a changed setting
 * does both through rebuild. The constraint itself is made later, in build_joints, once both
 * bodies are in the Bullet world; unbuild_joints_of drops the constraints that touch a given body.
 */
#include "engine/physics/joint.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sp {

using namespace detail;

Joint::~Joint() {
    if (physics_) physics_->remove(*this);
}

void Joint::on_enable() {
    if (auto* p = PhysicsWorld::of(world())) p->add(*this);
}
void Joint::on_disable() {
    if (physics_) physics_->remove(*this);
}
void Joint::on_destroy() {
    if (physics_) physics_->remove(*this);
}

void Joint::rebuild() {
    if (!physics_) return;
    // The local copy keeps the world reachable even if remove clears physics_.
    PhysicsWorld* p = physics_;
    p->remove(*this);
    p->add(*this);
}

void Joint::set_connected_body(RigidBody* b) { connected_ = b; rebuild(); }
void Joint::set_anchor(const glm::vec3& a) { anchor_ = a; rebuild(); }
void Joint::set_axis(const glm::vec3& a) { axis_ = a; rebuild(); }
void Joint::set_limits(float swing, float twist) { swing_ = swing; twist_ = twist; rebuild(); }

bool Joint::connected() const {
    if (!physics_) return false;
    physics_->flush();
    return slot_ && slot_->constraint;
}

void PhysicsWorld::unbuild_joints_of(BodySlot& b) {
    for (auto& j : joints_) {
        if (j->a != &b && j->b != &b) continue;
        // Bullet's world holds a raw pointer to the constraint, so it is taken out before the
        // constraint is freed. The slot stays in joints_, ready for build_joints to fill again.
        if (j->constraint) bt_->world.removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->a = j->b = nullptr;
        joints_dirty_ = dirty_ = true;
    }
}

void PhysicsWorld::build_joints() {
    joints_dirty_ = false;
    for (auto& j : joints_) {
        if (j->constraint) continue;
        Joint& joint = *j->joint;
        RigidBody* own = joint.object().get<RigidBody>();
        RigidBody* other = joint.connected_body();
        if (!own || !other || own == other) continue;
        BodySlot* a = own->physics_ == this ? own->slot_ : nullptr;
        BodySlot* b = other->physics_ == this ? other->slot_ : nullptr;
        // A body that is not ready is no error: the joint stays without a constraint and is tried
        // again at the next build_joints.
        if (!a || !b || !a->rb || !b->rb || !a->rb->isInWorld() || !b->rb->isInWorld()) continue;
        // One world frame at the pivot, its x along the twist axis, seen from each body.
        const Object& o = joint.object();
        glm::vec3 axis = o.transform_direction(joint.axis());
        if (glm::length(axis) < 1e-6f) axis = glm::vec3(1, 0, 0);
        btTransform pivot = to_bt(o.transform_point(joint.anchor()), glm::rotation(glm::vec3(1, 0, 0), glm::normalize(axis)));
        // Both frames describe the same world pivot, so the pose at build time counts as zero
        // swing and zero twist.
        btTransform frame_a = a->rb->getWorldTransform().inverse() * pivot;
        btTransform frame_b = b->rb->getWorldTransform().inverse() * pivot;
        auto c = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, frame_a, frame_b);
        // Equal swing spans give a round cone. The default 45 and 30 degrees become about 0.785
        // and 0.524 radians.
        c->setLimit(glm::radians(joint.swing_limit()), glm::radians(joint.swing_limit()), glm::radians(joint.twist_limit()));
        bt_->world.addConstraint(c.get(), true);
        j->constraint = std::move(c);
        j->a = a;
        j->b = b;
    }
}

}  // namespace sp
