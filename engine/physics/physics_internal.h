#pragma once
// Bullet-side state behind PhysicsWorld and its components. Only engine/physics includes this.

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace sp {
class Collider;
class RigidBody;
class Joint;
class WheelCollider;
class PhysicsWorld;
}  // namespace sp

namespace sp::detail {

inline btVector3 to_bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat to_glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform to_bt(const glm::vec3& p, const glm::quat& q) { return btTransform(to_bt(q), to_bt(p)); }

enum class Motion { Static, Kinematic, Dynamic };

struct BodySlot;
struct ColliderSlot;

// Attached as the user pointer of every Bullet collision object we own.
struct ObjectInfo {
    Motion motion = Motion::Static;
    bool trigger = false;
    BodySlot* body = nullptr;          // the body this object belongs to (or is)
    ColliderSlot* collider = nullptr;  // set on single-collider objects (static shapes, triggers)
};

// Slots hear their object's moves (object_moved, in physics_world.cpp) and queue themselves for
// the next sync, so a sync visits what moved rather than every slot.
struct ColliderSlot final : MoveWatch {
    void object_moved() override;
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;  // user pointer: this slot
    glm::vec3 built_scale{1.0f};
    BodySlot* owner = nullptr;                // the body whose compound holds this shape (solid only)
    BodySlot* trigger_owner = nullptr;        // for triggers: the body they ride on, if any
    std::unique_ptr<btCollisionObject> own;   // static shapes and triggers
    ObjectInfo info;
    std::uint64_t synced_version = ~0ull;
    std::uint64_t seq = 0;                    // joining order: syncs keep the order of the list
    float reach = 0.0f;                       // how far the shape reaches from its origin
    bool queued = false;                      // waiting in the world's moved list
    bool watching = false;                    // hears its object's moves (while in Bullet on its own)
    int layer = 0;
    bool built = false;
    bool shape_dirty = true;
    bool warned = false;
};

struct BodySlot final : MoveWatch {
    void object_moved() override;
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderSlot*> children;      // same order as the compound's children
    BodySlot* parent = nullptr;               // nearest body above this one
    ObjectInfo info;
    glm::vec3 com{0.0f};                      // body origin in object space (rotation-only frame)
    std::uint64_t synced_version = ~0ull;
    int depth = 0;
    int group = 0, mask = 0;
    bool built = false;
    bool shape_dirty = true;
    bool written = false;                     // written back this step
    bool moved = false;                       // a kinematic body moved in this step's sync
    bool shifted = false;                     // ... to somewhere other than where it was
    bool queued = false;                      // waiting in the world's moved list
    bool watching = false;                    // hears its object's moves (while in Bullet)
    float reach = 0.0f;                       // how far the shapes reach from the body's origin
    btTransform step_start = btTransform::getIdentity();  // where a dynamic body began the step
    // Resting when still: the pose it has kept, for how long, and the last step it was awake in.
    btTransform still_pose = btTransform::getIdentity();
    float still_for = 0.0f;
    std::uint64_t awake_step = 0;
    btVector3 step_velocity{0, 0, 0};         // velocities as the step began: impact speeds
    btVector3 step_angular{0, 0, 0};
    // Raycast vehicle for the wheels under this body. Rebuilt only when its wheels change or this
    // body was rebuilt (stale), never because some other body came or went.
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelCollider*> wheels;
    std::vector<WheelCollider*> wanted_wheels;  // scratch of the vehicle build
    bool vehicle_stale = true;
};

struct JointSlot {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;
};

// The simulation. A kinematic body is moved every step it is posed (a walking soldier's limbs):
// when it leaves its broadphase box, the box it is filed with again is roomier than a dynamic
// body's, so a walk re-files it every few steps rather than every other one. Only the culling of
// pairs and queries sees the box: contacts and rays still test the shapes themselves.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

// The collision setup holds the pools every contact manifold and pair algorithm comes from;
// making one fills its pools page by page, so a physics world makes it once and keeps it across
// resets (the simulation around it is rebuilt, and returns every block to the pools as it goes).
std::unique_ptr<btDefaultCollisionConfiguration> make_collision_setup();

struct Bullet {
    explicit Bullet(std::unique_ptr<btDefaultCollisionConfiguration> setup) : config(std::move(setup)) {}
    std::unique_ptr<btDefaultCollisionConfiguration> config;  // outlives everything below
    std::unique_ptr<btOverlapFilterCallback> filter;  // outlives the world that calls it
    btCollisionDispatcher dispatcher{config.get()};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, config.get()};
};

inline ObjectInfo* info_of(const btCollisionObject* o) { return o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr; }

// The collider behind a hit on a Bullet object: a compound child, or the object's single shape.
inline ColliderSlot* collider_of(const btCollisionObject* o, int child_index) {
    ObjectInfo* info = info_of(o);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    auto& kids = info->body->children;
    if (child_index < 0 || child_index >= static_cast<int>(kids.size())) return kids.empty() ? nullptr : kids.front();
    return kids[child_index];
}

// Position and rotation of an object without scale, as a Bullet transform.
inline btTransform object_transform(const Object& o) { return to_bt(o.position(), o.rotation()); }
// Where a collider's shape sits in the world: its object's pose moved by the collider's centre.
btTransform collider_transform(const Collider& c);

}  // namespace sp::detail
