#include "engine/physics/wheel_collider.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sp {

using namespace detail;

namespace {

// Wheel rays see what the car's layers collide with, never the car itself or triggers.
class WheelRaycaster : public btVehicleRaycaster {
public:
    // World and chassis are held by reference, so both must outlive this object.
    WheelRaycaster(btDiscreteDynamicsWorld& w, const btRigidBody& chassis, int mask) : world_(w), chassis_(chassis), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* skip;
            int mask;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s, int m)
                : ClosestRayResultCallback(a, b), skip(s), mask(m) {}
            bool needsCollision(btBroadphaseProxy* p) const override {
                auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                // The ray starts at the wheel centre, which may lie inside the chassis shape, so
                // without the skip it could hit its own car.
                if (o == skip || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
                // Replaces Bullet's two-way filter: only the other object's group is tested
                // against the car's mask, and that object's own mask is not consulted.
                return (p->m_collisionFilterGroup & mask) != 0;
            }
        } cb(from, to, &chassis_, mask_);
        world_.rayTest(from, to, cb);
        // Null tells the vehicle that the wheel is in the air.
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The fraction runs along a ray as long as rest length plus radius. With 0.3 and 0.35, a
        // hit at 0.8 is 0.52 away, leaving 0.17 of suspension once the radius is taken off.
        result.m_distFraction = cb.m_closestHitFraction;
        // The vehicle works against a body; plain static shapes stand in as the fixed body.
        if (const btRigidBody* rb = btRigidBody::upcast(cb.m_collisionObject)) return const_cast<btRigidBody*>(rb);
        return &btTypedConstraint::getFixedBody();
    }

private:
    btDiscreteDynamicsWorld& world_;
    const btRigidBody& chassis_;
    int mask_;
};

// A vehicle whose chassis sleeps casts no wheel rays: a parked car rests like any other body and
// wakes as one (a hit, a push, a driver's input).
class RestingVehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
    }
};

}  // namespace

WheelCollider::~WheelCollider() {
    if (physics_) physics_->remove(*this);
}

void WheelCollider::on_enable() {
    if (auto* p = PhysicsWorld::of(world())) p->add(*this);
}
void WheelCollider::on_disable() {
    if (physics_) physics_->remove(*this);
}
void WheelCollider::on_destroy() {
    if (physics_) physics_->remove(*this);
}

void WheelCollider::set_radius(float r) {
    // The floor keeps the radius above zero, because drive_vehicles divides torque by it.
    radius_ = std::max(r, 0.01f);
    // Bullet is given the radius only when the wheel is added to a vehicle, so the wheel leaves
    // the world and joins again. The world pointer is copied first so that add does not depend on
    // physics_ after the removal.
    if (physics_) { PhysicsWorld* p = physics_; p->remove(*this); p->add(*this); }
}

void WheelCollider::set_suspension_distance(float d) {
    // Negative travel becomes 0. As with the radius, the value is handed over in addWheel, hence
    // the rejoin.
    suspension_ = std::max(d, 0.0f);
    if (physics_) { PhysicsWorld* p = physics_; p->remove(*this); p->add(*this); }
}

void WheelCollider::get_world_pose(glm::vec3& position, glm::quat& rotation) const {
    // Pending work is flushed first, so a wheel that was just added can have its vehicle before
    // index_ is tested.
    if (physics_) physics_->flush();
    if (index_ < 0) {
        position = object().position();
        rotation = object().rotation();
        return;
    }
    position = pose_position_;
    rotation = pose_rotation_;
}

void PhysicsWorld::unbuild_vehicle(BodySlot& b) {
    // The order matters: the world must let go of the vehicle before it is destroyed, and the
    // vehicle points to the raycaster, so it goes first.
    if (b.vehicle) bt_->world.removeAction(b.vehicle.get());
    b.vehicle.reset();
    b.raycaster.reset();
    for (auto* w : b.wheels) { w->index_ = -1; w->body_ = nullptr; }
    b.wheels.clear();
    vehicles_dirty_ = dirty_ = true;
}

void PhysicsWorld::build_vehicles() {
    for (auto& b : bodies_) b->wanted_wheels.clear();
    for (auto* w : wheels_) {
        BodySlot* owner = nullptr;
        for (const Object* o = &w->object(); o && !owner; o = o->parent()) owner = body_slot_on(*o);
        if (!owner || !owner->rb || !owner->rb->isInWorld() || owner->body->is_kinematic()) continue;
        owner->wanted_wheels.push_back(w);
    }
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        // A car whose body and wheels are as they were keeps its vehicle (and its wheels' state).
        if (!b.vehicle_stale && b.wheels == b.wanted_wheels && (b.vehicle || b.wheels.empty())) continue;
        unbuild_vehicle(b);
        b.vehicle_stale = false;
        b.wheels.assign(b.wanted_wheels.begin(), b.wanted_wheels.end());
        if (b.wheels.empty()) continue;
        b.raycaster = std::make_unique<WheelRaycaster>(bt_->world, *b.rb, b.mask);
        btRaycastVehicle::btVehicleTuning tuning;
        b.vehicle = std::make_unique<RestingVehicle>(tuning, b.rb.get(), b.raycaster.get());
        b.vehicle->setCoordinateSystem(0, 1, 2);
        const Object& car = b.body->object();
        const glm::quat inv = glm::inverse(car.rotation());
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i];
            glm::vec3 at = inv * (w.object().position() - car.position()) - b.com;
            // The ray starts at the wheel centre; rest length is the travel below it.
            btWheelInfo& info = b.vehicle->addWheel(to_bt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspension_distance(),
                                                   w.radius(), tuning, at.z > 0.0f);
            info.m_maxSuspensionForce = 1.0e6f;
            info.m_maxSuspensionTravelCm = w.suspension_distance() * 100.0f;
            w.index_ = static_cast<int>(i);
            w.body_ = b.body;
        }
        bt_->world.addAction(b.vehicle.get());
        b.rb->activate(true);
    }
    vehicles_dirty_ = false;
}

void PhysicsWorld::drive_vehicles(float dt) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.vehicle) continue;
        // Throttle or a turn of the wheel starts a parked car; a brake alone keeps it resting.
        bool driven = false;
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            const WheelCollider& w = *b.wheels[i];
            driven |= w.motor_torque != 0.0f ||
                      glm::radians(w.steer_angle) != b.vehicle->getSteeringValue(static_cast<int>(i));
        }
        if (driven) b.rb->activate(true);
        else if (!b.rb->isActive()) continue;
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i];
            int k = static_cast<int>(i);
            btWheelInfo& info = b.vehicle->getWheelInfo(k);
            info.m_suspensionStiffness = w.suspension_stiffness;
            info.m_wheelsDampingRelaxation = w.suspension_damping;
            info.m_wheelsDampingCompression = w.suspension_compression;
            info.m_frictionSlip = w.friction_slip;
            // Torques become the force at the tyre; the brake is the impulse it may absorb per step.
            b.vehicle->applyEngineForce(w.motor_torque / w.radius(), k);
            b.vehicle->setBrake(std::max(0.0f, w.brake_torque) / w.radius() * dt, k);
            b.vehicle->setSteeringValue(glm::radians(w.steer_angle), k);
        }
    }
}

void PhysicsWorld::read_vehicles(float dt) {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.vehicle) continue;
        if (!b.rb->isActive()) {
            // Resting: the wheels stay where they stood, and still.
            for (auto* w : b.wheels) w->rpm_ = 0.0f;
            continue;
        }
        const glm::quat car = to_glm(b.rb->getWorldTransform().getRotation());
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i];
            int k = static_cast<int>(i);
            // Read contact first: recomputing the wheel transform clears it.
            w.grounded_ = b.vehicle->getWheelInfo(k).m_raycastInfo.m_isInContact;
            b.vehicle->updateWheelTransform(k, false);
            const btWheelInfo& info = b.vehicle->getWheelInfo(k);
            w.rpm_ = info.m_deltaRotation / dt * 60.0f / glm::two_pi<float>();
            w.pose_position_ = to_glm(info.m_worldTransform.getOrigin());
            // Steer about the car's up axis, then roll about the axle (+X rolls forward).
            w.pose_rotation_ = car * glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
                               glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
        }
    }
}

}  // namespace sp
