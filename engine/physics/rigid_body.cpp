/*
 * Keeps a body's settings and starting velocities in the component's own fields and passes them on
 * to the Bullet body once there is one. Enabling joins the world's physics; disabling, destroying
 * and the destructor leave it. Most setters store their value and then report through apply(),
 * while velocities, forces and queries reach Bullet through live(), which builds pending
 * components first. Without a live body, getters fall back on the stored fields.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace sp {

using namespace detail;

namespace {

// The live Bullet body, built first if it is pending; null outside a physics world.
btRigidBody* live(PhysicsWorld* p, BodySlot* const& slot) {
    // The slot comes by reference so that the check below reads the member as it stands after
    // flush(), not as it was before the call.
    if (!p) return nullptr;
    p->flush();
    return slot && slot->rb && slot->rb->isInWorld() ? slot->rb.get() : nullptr;
}

}  // namespace

RigidBody::~RigidBody() {
    if (physics_) physics_->remove(*this);
}

void RigidBody::on_enable() {
    if (auto* p = PhysicsWorld::of(world())) p->add(*this);
}
void RigidBody::on_disable() {
    if (physics_) physics_->remove(*this);
}
void RigidBody::on_destroy() {
    if (physics_) physics_->remove(*this);
}

// body_changed() is handed only the component, so a setter has to store its new value before
// calling this.
void RigidBody::apply() {
    if (physics_) physics_->body_changed(*this);
}

// Zero, negative and NaN masses become 1e-4, which keeps the division by mass_ in add_force()
// finite.
void RigidBody::set_mass(float m) { mass_ = m > 0.0f ? m : 1e-4f; apply(); }
void RigidBody::set_use_gravity(bool on) { gravity_ = on; apply(); }
void RigidBody::set_freeze_rotation(bool on) { freeze_rotation_ = on; apply(); }
void RigidBody::set_drag(float d) { drag_ = d; apply(); }
void RigidBody::set_angular_drag(float d) { angular_drag_ = d; apply(); }
void RigidBody::set_sleep_speeds(float linear, float angular) {
    sleep_linear_ = std::max(linear, 0.0f);
    sleep_angular_ = std::max(angular, 0.0f);
    if (auto* rb = live(physics_, slot_)) rb->setSleepingThresholds(sleep_linear_, sleep_angular_);
}
void RigidBody::set_least_inertia_share(float share) { least_inertia_share_ = std::clamp(share, 0.0f, 1.0f); apply(); }
void RigidBody::set_center_of_mass(const glm::vec3& local) { com_ = local; apply(); }
void RigidBody::reset_center_of_mass() { com_.reset(); apply(); }

void RigidBody::set_kinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (physics_) physics_->kinematic_changed(*this);
}

glm::vec3 RigidBody::center_of_mass() const {
    if (com_) return *com_;
    if (live(physics_, slot_)) {
        const Object& o = object();
        // slot_->com is turned and moved but not scaled by the object, then brought into the
        // object's local space.
        return o.inverse_transform_point(o.position() + o.rotation() * slot_->com);
    }
    return glm::vec3(0.0f);
}

glm::vec3 RigidBody::world_center_of_mass() const {
    if (auto* rb = live(physics_, slot_)) return to_glm(rb->getCenterOfMassPosition());
    return object().transform_point(center_of_mass());
}

glm::vec3 RigidBody::velocity() const {
    if (auto* rb = live(physics_, slot_)) return to_glm(rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::set_velocity(const glm::vec3& v) {
    velocity_ = v;
    if (auto* rb = live(physics_, slot_); rb && !kinematic_) {
        // Bullet does not integrate a sleeping body, so a new velocity would have no effect
        // without activate().
        rb->setLinearVelocity(to_bt(v));
        rb->activate(true);
    }
}

glm::vec3 RigidBody::angular_velocity() const {
    if (auto* rb = live(physics_, slot_)) return to_glm(rb->getAngularVelocity());
    return angular_velocity_;
}

void RigidBody::set_angular_velocity(const glm::vec3& w) {
    angular_velocity_ = w;
    if (auto* rb = live(physics_, slot_); rb && !kinematic_) {
        rb->setAngularVelocity(to_bt(w));
        rb->activate(true);
    }
}

glm::vec3 RigidBody::point_velocity(const glm::vec3& p) const {
    // Despite its name, Bullet's call wants a world-axes offset from the centre of mass. Spinning
    // at (0, 2, 0), a point 3 along x gains (0, 0, -6). The fallback below leaves spin out.
    if (auto* rb = live(physics_, slot_)) return to_glm(rb->getVelocityInLocalPoint(to_bt(p) - rb->getCenterOfMassPosition()));
    return velocity_;
}

void RigidBody::add_force(const glm::vec3& f, ForceMode mode) {
    btRigidBody* rb = live(physics_, slot_);
    // Force and Acceleration need a step to act over, so without a live body they are dropped. A
    // kinematic body ignores every mode.
    if (!rb || kinematic_) {
        // Not simulated yet: instant pushes still count, as a starting velocity.
        if (!kinematic_ && mode == ForceMode::Impulse) velocity_ += f / mass_;
        if (!kinematic_ && mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    btVector3 v = to_bt(f);
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(v); break;
        // Bullet divides by mass, so multiplying first cancels it: acceleration 3 on mass 2 is
        // applied as force 6.
        case ForceMode::Acceleration: rb->applyCentralForce(v * mass_); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: rb->applyCentralImpulse(v * mass_); break;
    }
    rb->activate(true);
}

void RigidBody::add_force_at_position(const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
    btRigidBody* rb = live(physics_, slot_);
    if (!rb || kinematic_) {
        // With no live body the point is lost, so an off-centre push gives no starting spin.
        add_force(f, mode);
        return;
    }
    btVector3 v = to_bt(f);
    btVector3 rel = to_bt(point) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rb->applyForce(v, rel); break;
        case ForceMode::Acceleration: rb->applyForce(v * mass_, rel); break;
        case ForceMode::Impulse: rb->applyImpulse(v, rel); break;
        case ForceMode::VelocityChange: rb->applyImpulse(v * mass_, rel); break;
    }
    rb->activate(true);
}

void RigidBody::add_torque(const glm::vec3& t, ForceMode mode) {
    btRigidBody* rb = live(physics_, slot_);
    // Unlike add_force(), nothing is stored for later: even an impulse is dropped here.
    if (!rb || kinematic_) return;
    btVector3 v = to_bt(t);
    // The mass-free forms scale by the world inertia tensor (the inverse of Bullet's).
    btVector3 inv = rb->getInvInertiaDiagLocal();
    btMatrix3x3 basis = rb->getWorldTransform().getBasis();
    auto inertia_times = [&](const btVector3& x) {
        // In Bullet a vector times a matrix uses the transpose, which for a rotation is its
        // inverse.
        btVector3 local = x * basis;  // into body axes
        // An axis that cannot turn has inverse inertia 0 and yields 0 instead of a division by
        // zero. Otherwise, with inverse inertia 0.5, a wanted 3 becomes 6, which Bullet scales
        // back to 3.
        btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                         inv.z() > 0 ? local.z() / inv.z() : 0);
        return basis * scaled;
    };
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(v); break;
        case ForceMode::Acceleration: rb->applyTorque(inertia_times(v)); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange: rb->applyTorqueImpulse(inertia_times(v)); break;
    }
    rb->activate(true);
}

bool RigidBody::is_sleeping() const {
    auto* rb = live(physics_, slot_);
    // A body that is not in the physics world counts as awake.
    return rb && !rb->isActive();
}

void RigidBody::wake_up() {
    // Passing true wakes kinematic bodies too, and activating restarts Bullet's countdown to
    // sleep.
    if (auto* rb = live(physics_, slot_)) rb->activate(true);
}

}  // namespace sp
