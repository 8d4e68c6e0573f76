/*
 * Turns Bullet's contact manifolds into one touch per collider pair and works out which pairs
 * began, continued or ended since the last scan. scan fills current_, sorts and merges it, walks
 * it alongside previous_ to queue events, then swaps the two so this step becomes the next one's
 * baseline. That walk relies on both lists being sorted by id pair. Events gather in events_ until
 * take_events hands them over.
 */
#include "engine/physics/touch_tracker.h"

#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace sp::detail {

namespace {

// Bullet keeps points a little apart from the surface; only real touches count.
constexpr float kTouchDistance = 0.001f;

// Velocity of a body at a point as the step began, before the solver resolved the touch.
glm::vec3 velocity_at(const ObjectInfo* info, const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    // Anything that is not the very body named by its info, such as a plain static shape, counts
    // as standing still.
    if (!rb || !info->body || info->body->rb.get() != rb) return glm::vec3(0.0f);
    const BodySlot& b = *info->body;
    return to_glm(b.step_velocity + b.step_angular.cross(point - rb->getCenterOfMassPosition()));
}

RigidBody* body_of(const ColliderSlot* s) {
    // The solid owner wins over the trigger owner; a collider with neither has no body and gives
    // null.
    if (s->owner) return s->owner->body;
    return s->trigger_owner ? s->trigger_owner->body : nullptr;
}

}  // namespace

void TouchTracker::scan(btCollisionDispatcher& d) {
    current_.clear();
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const ObjectInfo* i0 = info_of(o0);
        const ObjectInfo* i1 = info_of(o1);
        if (!i0 || !i1) continue;
        const bool trigger = i0->trigger || i1->trigger;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Distance is positive for a gap and negative for overlap, so a gap of 0.0005 counts
            // and one of 0.002 does not.
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderSlot* c0 = collider_of(o0, pt.m_index0);
            ColliderSlot* c1 = collider_of(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            glm::vec3 normal = to_glm(pt.m_normalWorldOnB);  // from side 1 toward side 0
            glm::vec3 rel = velocity_at(i0, o0, mid) - velocity_at(i1, o1, mid);
            // The lower id goes first, so a pair has one key whichever way round Bullet lists it.
            // The normal and velocity are signed by side and must turn with it: ids 9 and 4 become
            // 4 and 9, and normal (0, 1, 0) becomes (0, -1, 0).
            const bool flip = c1->collider->id() < c0->collider->id();
            if (flip) { std::swap(c0, c1); normal = -normal; rel = -rel; }
            current_.push_back(Touch{c0->collider->id(), c1->collider->id(), c0, c1, trigger, to_glm(mid), normal, rel,
                                     static_cast<float>(pt.getAppliedImpulse())});
        }
    }
    std::sort(current_.begin(), current_.end());
    // One entry per pair: the first point's geometry, the whole impulse.
    std::size_t out = 0;
    // Sorting has put equal pairs next to each other, so they merge in place: impulses 2, 3 and 1
    // leave one entry with 6. out never passes i, so no unread entry is overwritten.
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (out > 0 && current_[out - 1].same(current_[i])) current_[out - 1].impulse += current_[i].impulse;
        else current_[out++] = current_[i];
    }
    current_.resize(out);

    std::size_t p = 0, c = 0;
    // Always advances the smaller key. With previous (1,2), (1,5) and current (1,2), (3,4), the
    // first pair continues, (1,5) ends and (3,4) begins.
    while (p < previous_.size() || c < current_.size()) {
        if (c == current_.size() || (p < previous_.size() && previous_[p] < current_[c])) {
            // The exit event carries the geometry of the last step in which the pair touched. It
            // also follows that touch's slot pointers, so a collider that leaves must be forgotten
            // before the next scan.
            if (previous_[p].trigger) queue(TouchEvent::TriggerExit, previous_[p]);
            ++p;
        } else if (p == previous_.size() || current_[c] < previous_[p]) {
            queue(current_[c].trigger ? TouchEvent::TriggerEnter : TouchEvent::ContactEnter, current_[c]);
            // A trigger's first step queues both enter and stay. Solid pairs queue only their
            // enter.
            if (current_[c].trigger) queue(TouchEvent::TriggerStay, current_[c]);
            ++c;
        } else {
            if (current_[c].trigger) queue(TouchEvent::TriggerStay, current_[c]);
            ++p;
            ++c;
        }
    }
    std::swap(previous_, current_);
}

void TouchTracker::queue(TouchEvent kind, const Touch& t) {
    events_.push_back(PendingTouchEvent{kind, Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider),
                                        Ref<RigidBody>(body_of(t.a)), Ref<RigidBody>(body_of(t.b)), t.point, t.normal,
                                        t.relative_velocity, t.impulse});
}

void TouchTracker::forget(std::uint64_t id) {
    // Erasing keeps the remaining order, which the walk in scan needs. Events already queued for
    // this collider stay in the list.
    std::erase_if(previous_, [&](const Touch& t) { return t.a_id == id || t.b_id == id; });
}

void TouchTracker::clear() {
    previous_.clear();
    current_.clear();
    events_.clear();
    // This also empties the list last returned by take_events.
    taken_.clear();
}

}  // namespace sp::detail
