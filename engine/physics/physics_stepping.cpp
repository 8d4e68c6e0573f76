// The physics step: object poses into the simulation, the fixed step, and the results back onto
// the objects.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/touch_tracker.h"
#include "engine/physics/wheel_collider.h"

namespace sp {

using namespace detail;

void PhysicsWorld::sync_in() {
    // Nothing anywhere moved since the last sync: every shape is where it was.
    if (Object::transform_epoch() == synced_epoch_) return;
    // Only the slots whose objects moved, in the order of the list, so the broadphase hears of
    // them in the same order as it would from a walk of every slot.
    if (moved_colliders_.size() > 1)
        std::sort(moved_colliders_.begin(), moved_colliders_.end(),
                  [](const ColliderSlot* a, const ColliderSlot* b) { return a->seq < b->seq; });
    for (ColliderSlot* sp : moved_colliders_) {
        ColliderSlot& s = *sp;
        s.queued = false;
        if (!s.own) continue;
        const Object& o = s.collider->object();
        if (o.transform_version() == s.synced_version) continue;
        s.synced_version = o.transform_version();
        if (o.lossy_scale() != s.built_scale || o.layer() != s.layer) {
            // Scale and layer live in the shape and the broadphase entry: rebuild.
            if (o.lossy_scale() != s.built_scale) s.shape_dirty = true;
            unbuild_collider(s);
            continue;
        }
        if (live_rays_ > 0) {
            const btTransform was = s.own->getWorldTransform();
            s.own->setWorldTransform(collider_transform(*s.collider));
            if (!(was == s.own->getWorldTransform()))
                forget_rays_along(to_glm(was.getOrigin()), to_glm(s.own->getWorldTransform().getOrigin()), s.reach);
        } else {
            s.own->setWorldTransform(collider_transform(*s.collider));
        }
        bt_->world.updateSingleAabb(s.own.get());
    }
    moved_colliders_.clear();
    for (BodySlot* bp : moved_bodies_) {
        BodySlot& b = *bp;
        b.queued = false;
        if (!b.rb || !b.rb->isInWorld()) continue;
        const Object& o = b.body->object();
        if (o.transform_version() == b.synced_version) continue;
        b.synced_version = o.transform_version();
        bool relayered = false;
        for (auto* c : b.children)
            if (c->collider->object().layer() != c->layer) relayered = true;
        if (relayered) {
            b.shape_dirty = true;
            dirty_ = true;
            continue;
        }
        const glm::quat r = o.rotation();
        btTransform t = to_bt(o.position() + r * b.com, r);
        // Set again where it already was (someone standing still), it changes no answer. With
        // no ray kept it is not compared, and counts as shifted for the step's own check.
        const bool shifted = live_rays_ == 0 || !(b.rb->getWorldTransform() == t);
        if (shifted && live_rays_ > 0) forget_rays_along(to_glm(b.rb->getWorldTransform().getOrigin()), to_glm(t.getOrigin()), b.reach);
        b.shifted = b.shifted || shifted;
        if (b.body->kinematic_) {
            // Bullet derives the kinematic velocity from the last step's transform.
            b.rb->setWorldTransform(t);
            b.rb->activate(true);
            b.moved = true;
        } else {
            b.rb->setCenterOfMassTransform(t);
            b.rb->activate(true);
        }
    }
    moved_bodies_.clear();
    synced_epoch_ = Object::transform_epoch();
}

void PhysicsWorld::write_back() {
    bool any = false;
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        b.written = false;
        if (!b.rb || b.body->kinematic_ || !b.rb->isInWorld()) continue;
        // Moved by the step (even one that fell asleep in it): kept rays near it are stale.
        if (live_rays_ > 0 && !(b.rb->getWorldTransform() == b.step_start))
            forget_rays_along(to_glm(b.step_start.getOrigin()), to_glm(b.rb->getWorldTransform().getOrigin()), b.reach);
        if (!b.rb->isActive() && !(b.parent && b.parent->written)) continue;
        const btTransform& t = b.rb->getWorldTransform();
        const glm::quat r = to_glm(t.getRotation());
        Object& o = b.body->object();
        o.set_rotation(r);
        o.set_position(to_glm(t.getOrigin()) - r * b.com);
        b.written = any = true;
    }
    if (!any) return;
    // A parent's write moves its children, so versions are read once all are written.
    for (auto& bp : bodies_)
        if (bp->written) bp->synced_version = bp->body->object().transform_version();
}

// A kinematic body left where it was for a whole step (a soldier standing, a parked platform)
// rests: Bullet then neither re-derives its velocity nor re-bounds it each step. The step it
// stood still in has set its velocity to zero, so a body resting on it feels it stopped; moving
// it again (sync_in) wakes it, and with it what lies on it.
void PhysicsWorld::rest_kinematic_bodies() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.rb || !b.body->kinematic_ || !b.rb->isInWorld()) continue;
        if (!b.moved && b.rb->isActive()) b.rb->setActivationState(ISLAND_SLEEPING);
        // Its broadphase box followed it in the step, which a ray's culling sees.
        if (b.shifted && live_rays_ > 0) forget_rays_near(to_glm(b.rb->getWorldTransform().getOrigin()), b.reach);
        b.shifted = false;
        b.moved = false;
    }
}

namespace {
// Still: within 2 cm and 3 degrees of the kept pose for half a second, or below the sleep speeds
// as long as Bullet itself waits before a body sleeps.
constexpr btScalar kStillDistance = 0.02f;
constexpr btScalar kStillCosHalfAngle = 0.99966f;  // cos(1.5 degrees): 3 degrees of turn
constexpr float kStillTime = 0.5f;

bool near_pose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kStillDistance * kStillDistance) return false;
    return btFabs(a.getRotation().dot(b.getRotation())) >= kStillCosHalfAngle;
}
bool still(const BodySlot& b) { return b.still_for >= kStillTime || b.rb->getDeactivationTime() > gDeactivationTime; }
}  // namespace

// Bodies that asked to rest when still are put to sleep with their whole island once every awake
// body in it has kept its pose long enough: Bullet's own sleep reads speeds, which a trembling
// ragdoll never drops below. An island with any other awake body (one that did not ask, or one
// still moving) stays awake. Runs after the write-back, so the step's last poses are shown.
void PhysicsWorld::rest_still_bodies(float dt) {
    restless_islands_.clear();
    bool any = false;
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.rb || b.body->kinematic_ || !b.rb->isInWorld() || !b.rb->isActive()) continue;
        const int island = b.rb->getIslandTag();
        if (!b.body->rest_when_still_) {
            if (island >= 0) restless_islands_.push_back(island);
            continue;
        }
        const btTransform& t = b.rb->getWorldTransform();
        // Woken (or new) since the last step, or off its pose: stillness starts again from here.
        if (b.awake_step + 1 == steps_ && near_pose(t, b.still_pose)) {
            b.still_for += dt;
        } else {
            b.still_pose = t;
            b.still_for = 0.0f;
        }
        b.awake_step = steps_;
        if (!still(b)) {
            if (island >= 0) restless_islands_.push_back(island);
        } else {
            any = true;
        }
    }
    if (!any) return;
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.rb || b.body->kinematic_ || !b.body->rest_when_still_ || !b.rb->isInWorld() || !b.rb->isActive()) continue;
        if (!still(b)) continue;
        const int island = b.rb->getIslandTag();
        if (island >= 0 && std::find(restless_islands_.begin(), restless_islands_.end(), island) != restless_islands_.end()) continue;
        b.rb->setActivationState(ISLAND_SLEEPING);
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

namespace {
// Room a re-filed kinematic body's box gets on each side, beyond the broadphase's own margin:
// a running soldier's swinging arm stays inside it for several steps.
constexpr btScalar kKinematicRoom = 0.3f;
}  // namespace

void SteppedWorld::updateAabbs() {
    // The library's own walk (same objects, same order), with kinematic bodies' boxes kept roomy.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        const ObjectInfo* info = info_of(o);
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        if (!info || !info->body || info->collider || info->motion != Motion::Kinematic || !proxy || !proxy->leaf) {
            updateSingleAabb(o);
            continue;
        }
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        lo -= threshold;
        hi += threshold;
        // Still inside its filed box: the broadphase's quick path. Outside: filed with room.
        if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
            const btVector3 room(kKinematicRoom, kKinematicRoom, kKinematicRoom);
            lo -= room;
            hi += room;
        }
        m_broadphasePairCache->setAabb(proxy, lo, hi, m_dispatcher1);
    }
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0.0f) return;
    flush();
    sync_in();
    flush();
    drive_vehicles(dt);
    for (auto& b : bodies_)
        if (b->rb) {
            b->step_velocity = b->rb->getLinearVelocity();
            b->step_angular = b->rb->getAngularVelocity();
            if (live_rays_ > 0) b->step_start = b->rb->getWorldTransform();  // read only while rays are kept
        }
    bt_->world.stepSimulation(dt, 0, dt);
    ++steps_;
    rest_kinematic_bodies();
    write_back();
    rest_still_bodies(dt);
    read_vehicles(dt);
    touches_->scan(bt_->dispatcher);
    deliver_events();
}

}  // namespace sp
