// Ray and sphere queries. Our callbacks add layer checks per collider (compound bodies may mix
// layers) and trigger filtering on top of Bullet's own culling.

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace sp {

using namespace detail;

namespace {

// Shared by the query callbacks below, which apply it in two steps. object_ok cheaply rejects
// whole Bullet objects during the broadphase walk; collider then checks the one shape that was
// hit, because passing the first step only means that something on the object may match the mask.
struct QueryFilter {
    LayerMask mask;
    bool triggers;

    bool object_ok(const btBroadphaseProxy* p) const {
        if (!(static_cast<LayerMask>(p->m_collisionFilterGroup) & mask)) return false;
        if (triggers) return true;
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        // Objects without contact response count as triggers here, so they are passed over unless
        // the query asked for them.
        return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    ColliderSlot* collider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
        // For a compound, Bullet puts the child's index in m_triangleIndex. On a mesh it is a real
        // triangle number, which does no harm because collider_of returns an object's single
        // collider before it looks at the index.
        ColliderSlot* c = collider_of(o, info ? info->m_triangleIndex : -1);
        return c && (layer_bit(c->layer) & mask) ? c : nullptr;
    }
};

// Keeps the nearest accepted hit. m_closestHitFraction starts at 1, the end of the ray, and
// shrinks with each hit; BoundedRayWalk reads it to shorten its walk.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    ColliderSlot* hit = nullptr;
    btVector3 normal;
    explicit ClosestRay(QueryFilter f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return filter.object_ok(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        ColliderSlot* c = filter.collider(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the unchanged fraction for a rejected collider lets the ray go on through it
        // to whatever lies behind.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        hit = c;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        // Some shapes report the normal in the object's own frame, so it is turned by the object's
        // rotation to give a world normal.
        normal = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects every accepted hit in the order Bullet reports them, neither sorted nor merged, so a
// mesh crossed twice can appear twice.
struct AllRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    // Turns hit fractions into distances, so it must be the length from `from` to `to`.
    float length;
    std::vector<RaycastHit>& out;
    AllRay(QueryFilter f, const btVector3& a, const btVector3& b, float len, std::vector<RaycastHit>& o)
        : filter(f), from(a), to(b), length(len), out(o) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return filter.object_ok(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override;
};

// The same closest-hit rule as ClosestRay, for a moving convex shape; it also stores the contact
// point, which cannot be derived from the fraction alone.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    ColliderSlot* hit = nullptr;
    btVector3 point, normal;
    explicit ClosestSweep(QueryFilter f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return filter.object_ok(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        ColliderSlot* c = filter.collider(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        hit = c;
        m_closestHitFraction = r.m_hitFraction;
        point = r.m_hitPointLocal;  // Bullet reports sweep points in world space
        normal = normal_in_world ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct Overlap : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
    Overlap(QueryFilter f, const btCollisionObject* p, std::vector<Collider*>& o) : filter(f), probe(p), out(o) {}

    bool needsCollision(btBroadphaseProxy* p) const override { return filter.object_ok(p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may also report points where the shapes are close but still apart. Only touching
        // (distance 0) or penetrating pairs count as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can come as either of the two objects, so the other one and its child index
        // are picked by comparing with the probe.
        bool first_is_probe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
        btCollisionWorld::LocalShapeInfo info{-1, first_is_probe ? index1 : index0};
        ColliderSlot* c = filter.collider(other, &info);
        // One collider can give several contact points, hence the search before adding it.
        if (c && std::find(out.begin(), out.end(), c->collider) == out.end()) out.push_back(c->collider);
        return 0;
    }
};

// The library's walk of a single ray through the broadphase, as its own world walks it (the same
// trees in the same order, nodes in the same order, the same filter and narrow test per object),
// with one bound added: once a closest hit is known the walk skips every box that starts beyond
// it, since nothing there can be closer. A long sight line that meets a soldier or a wall no
// longer visits everything behind him.
struct BoundedRayWalk : btBroadphaseRayCallback {
    btTransform from, to;
    btCollisionWorld::RayResultCallback& result;
    // The full ray length, fixed after construction, while m_lambda_max shrinks as hits come in. A
    // hit at fraction 0.25 of a ray 100 long sets the bound to 25 * 1.001 + 0.01 = 25.035.
    btScalar length = 0;

    // The two points must differ, since the direction is normalized from their difference.
    BoundedRayWalk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& r) : result(r) {
        from.setIdentity();
        from.setOrigin(a);
        to.setIdentity();
        to.setOrigin(b);
        btVector3 dir = b - a;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. For a ray straight down, y gets -1 and sign 1, while x and z get the large
            // value and sign 0.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(b - a);
        length = m_lambda_max;
    }

    // Handles one leaf of the tree. Returning false ends the walk of that tree; true goes on, also
    // when the object was filtered out.
    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start of the ray cannot be beaten.
        if (result.m_closestHitFraction == btScalar(0.f)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        // Runs the exact shape test, which calls addSingleResult on the callback and so may lower
        // the closest fraction read just below.
        btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), result);
        // A little past the hit: the walk's box tests round differently from the narrow test.
        if (result.m_closestHitFraction < btScalar(1.0))
            m_lambda_max = std::min(m_lambda_max, result.m_closestHitFraction * length * btScalar(1.001) + btScalar(0.01));
        return true;
    }

    // One tree, depth first as the library walks it, reading the bound afresh at every node.
    void walk(const btDbvt& tree, btAlignedObjectArray<const btDbvtNode*>& stack) {
        if (!tree.m_root) return;
        const btVector3 origin = from.getOrigin();
        int depth = 1;
        // Each step takes one node off and may push two, so two free places are needed. With 128
        // entries, a depth of 126 still fits; at 127 the stack doubles first.
        int threshold = btDbvt::DOUBLE_STACKSIZE - 2;
        stack.resize(btDbvt::DOUBLE_STACKSIZE);
        stack[0] = tree.m_root;
        btVector3 bounds[2];
        do {
            const btDbvtNode* node = stack[--depth];
            bounds[0] = node->volume.Mins();
            bounds[1] = node->volume.Maxs();
            btScalar tmin = 1.f, lambda_min = 0.f;
            // A box that is missed, or starts beyond the bound, drops its whole subtree. The
            // continue still goes through the loop's depth test, so an emptied stack ends the
            // walk.
            if (!btRayAabb2(origin, m_rayDirectionInverse, m_signs, bounds, tmin, lambda_min, m_lambda_max)) continue;
            if (node->isinternal()) {
                if (depth > threshold) {
                    stack.resize(stack.size() * 2);
                    threshold = stack.size() - 2;
                }
                stack[depth++] = node->childs[0];
                stack[depth++] = node->childs[1];
            } else if (!process(static_cast<const btBroadphaseProxy*>(node->data))) {
                return;
            }
        } while (depth);
    }
    // The moving objects' tree, then the static one, as the library's own ray test.
    void walk(btDbvtBroadphase& broadphase) {
        // The bound left by this tree carries into the second walk, so a hit on a moving object
        // also cuts short the search of the static tree. Both use the same stack, one after the
        // other.
        walk(broadphase.m_sets[0], broadphase.m_rayTestStacks[0]);
        walk(broadphase.m_sets[1], broadphase.m_rayTestStacks[0]);
    }
};

// Solid shapes name their body in owner and triggers in trigger_owner; a static collider has
// neither and gives null.
RigidBody* body_of(const ColliderSlot& s) {
    if (s.owner) return s.owner->body;
    return s.trigger_owner ? s.trigger_owner->body : nullptr;
}

RaycastHit make_hit(ColliderSlot& c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.collider = c.collider;
    h.object = &c.collider->object();
    h.rigid_body = body_of(c);
    h.point = to_glm(point);
    btScalar len = normal.length();
    // A normal of zero length stays zero rather than being divided into NaN.
    h.normal = len > 0 ? to_glm(normal / len) : glm::vec3(0.0f);
    h.distance = distance;
    return h;
}

// A usable direction and length, or false for a query that cannot hit anything.
bool prepare(const glm::vec3& dir, float max_distance, glm::vec3& unit, float& length) {
    float d = glm::length(dir);
    // Written as negated comparisons so that NaN fails too. A zero direction and a zero or
    // negative distance are refused as well.
    if (!(d > 1e-8f) || !(max_distance > 0.0f)) return false;
    unit = dir / d;
    // The direction's own length does not scale the query: (0, 0, 4) with a distance of 10 gives
    // unit (0, 0, 1) and length 10. An infinite distance is cut to kNoLimit.
    length = std::min(max_distance, PhysicsWorld::kNoLimit);
    return true;
}

btScalar AllRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) {
    ColliderSlot* c = filter.collider(r.m_collisionObject, r.m_localShapeInfo);
    if (!c) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    btVector3 p;
    // A ray result carries only a fraction, so the point is worked out along the ray.
    p.setInterpolate3(from, to, r.m_hitFraction);
    out.push_back(make_hit(*c, p, n, r.m_hitFraction * length));
    return m_closestHitFraction;  // keep the whole ray
}

}  // namespace

// A short ray passes through three stages. The first call only records the question, an identical
// second call stores the answer and marks it live, and later calls return that answer without a
// walk until it is forgotten. Longer rays are walked every time.
std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                                LayerMask mask, TriggerQuery triggers) {
    glm::vec3 unit;
    float length;
    if (!prepare(direction, max_distance, unit, length)) return std::nullopt;
    prepare_query();
    // A short ray is kept once it is asked a second time from the same place: a ray that moves
    // every frame costs a comparison, not a watch on everything that moves near it.
    KeptRay* same = nullptr;
    if (length <= kKeptRayLength)
        for (KeptRay& k : kept_rays_)
            if (k.asked && k.origin == origin && k.unit == unit && k.length == length && k.mask == mask && k.triggers == triggers) {
                // The kept answer may be a miss, which is returned as an empty optional like any
                // other.
                if (k.live) return k.hit;
                // Asked before but with no valid answer, so the walk below refills this same slot.
                same = &k;
                break;
            }
    btVector3 from = to_bt(origin), to = to_bt(origin + unit * length);
    ClosestRay cb(QueryFilter{mask, triggers == TriggerQuery::Collide});
    BoundedRayWalk walk(from, to, cb);
    walk.walk(bt_->broadphase);
    std::optional<RaycastHit> hit;
    if (cb.hit) {
        btVector3 p;
        p.setInterpolate3(from, to, cb.m_closestHitFraction);
        hit = make_hit(*cb.hit, p, cb.normal, cb.m_closestHitFraction * length);
    }
    if (same) {
        const glm::vec3 end = origin + unit * length;
        same->hit = hit;
        // The box covers the whole ray, not just the part up to the hit. From (0, 1, 0) to (3, 1,
        // -2) it runs from (0, 1, -2) to (3, 1, 0).
        same->lo = glm::min(origin, end);
        same->hi = glm::max(origin, end);
        same->live = true;
        // The slot was not live, or its answer would have been returned above, so the count goes
        // up exactly once.
        ++live_rays_;
        bound_kept_rays();
    } else if (length <= kKeptRayLength) {
        KeptRay& k = kept_rays_[next_kept_ray_];
        // Slots are reused in turn, so the oldest recorded question gives way.
        next_kept_ray_ = (next_kept_ray_ + 1) % kKeptRays;
        // Overwriting a live slot must first take it out of the count and the overall box, or both
        // would go on counting a ray that is gone.
        if (k.live) {
            --live_rays_;
            k.live = false;
            bound_kept_rays();
        }
        // Clears the old answer and live flag. The hit just found is returned but not stored; only
        // a repeat of the question earns that.
        k = KeptRay{};
        k.origin = origin;
        k.unit = unit;
        k.length = length;
        k.mask = mask;
        k.triggers = triggers;
        k.asked = true;
    }
    return hit;
}

// Drops the answers but keeps the questions, so the next identical ray is stored again at once
// rather than on its second call.
void PhysicsWorld::forget_rays() {
    if (live_rays_ == 0) return;
    for (KeptRay& k : kept_rays_) k.live = false;
    live_rays_ = 0;
}

void PhysicsWorld::forget_rays_touching(const glm::vec3& at, float r) {
    for (KeptRay& k : kept_rays_) {
        if (!k.live) continue;
        // The offset from the nearest point of the ray's box, zero when the centre is inside. For
        // a box from (0, 0, 0) to (4, 0, 0) and a centre at (5, 2, 0) it is (1, 2, 0), squared
        // length 5: a radius of 2 keeps the ray, 2.5 forgets it.
        const glm::vec3 d = at - glm::clamp(at, k.lo, k.hi);
        if (glm::dot(d, d) > r * r) continue;
        k.live = false;
        --live_rays_;
    }
    bound_kept_rays();
}

void PhysicsWorld::bound_kept_rays() {
    // Starts inside out, so the first live box replaces both corners, and with no live ray the box
    // contains no point.
    kept_lo_ = glm::vec3(1.0e30f);
    kept_hi_ = glm::vec3(-1.0e30f);
    for (const KeptRay& k : kept_rays_)
        if (k.live) {
            kept_lo_ = glm::min(kept_lo_, k.lo);
            kept_hi_ = glm::max(kept_hi_, k.hi);
        }
}

void PhysicsWorld::raycast_all(std::vector<RaycastHit>& out, const glm::vec3& origin, const glm::vec3& direction,
                               float max_distance, LayerMask mask, TriggerQuery triggers) {
    // Cleared before the checks, so a refused query leaves an empty list and not the previous
    // results.
    out.clear();
    glm::vec3 unit;
    float length;
    if (!prepare(direction, max_distance, unit, length)) return;
    prepare_query();
    btVector3 from = to_bt(origin), to = to_bt(origin + unit * length);
    AllRay cb(QueryFilter{mask, triggers == TriggerQuery::Collide}, from, to, length, out);
    // Uses the library's own ray test, since every hit is wanted and there is no nearest one to
    // bound the walk.
    bt_->world.rayTest(from, to, cb);
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                                  float max_distance, LayerMask mask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    raycast_all(out, origin, direction, max_distance, mask, triggers);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                    float max_distance, LayerMask mask, TriggerQuery triggers) {
    glm::vec3 unit;
    float length;
    if (!prepare(direction, max_distance, unit, length) || !(radius > 0.0f)) return std::nullopt;
    prepare_query();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), to_bt(origin));
    btTransform to(btQuaternion::getIdentity(), to_bt(origin + unit * length));
    ClosestSweep cb(QueryFilter{mask, triggers == TriggerQuery::Collide});
    bt_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return std::nullopt;
    // The distance is how far the sphere's centre travels before contact, not the distance from
    // the origin to the contact point.
    return make_hit(*cb.hit, cb.point, cb.normal, cb.m_closestHitFraction * length);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, LayerMask mask,
                                                    TriggerQuery triggers) {
    std::vector<Collider*> out;
    overlap_sphere(center, radius, out, mask, triggers);
    return out;
}

void PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                  TriggerQuery triggers) {
    out.clear();
    if (!(radius > 0.0f)) return;
    prepare_query();
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world. Neither it nor its sphere has a user
    // pointer, so child_pair_allowed lets it meet every compound child and ignored pairs do not
    // affect the result.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    Overlap cb(QueryFilter{mask, triggers == TriggerQuery::Collide}, &probe, out);
    bt_->world.contactTest(&probe, cb);
}

}  // namespace sp
