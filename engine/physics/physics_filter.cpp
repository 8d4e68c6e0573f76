// Which pairs Bullet may collide: layers, ignored pairs, and the rule that something must move.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace sp {

using namespace detail;

namespace {

// The one collider of an object that has exactly one, else null.
const ColliderSlot* sole_collider(const ObjectInfo* i) {
    if (i->collider) return i->collider;
    if (i->body && i->body->children.size() == 1) return i->body->children.front();
    return nullptr;
}

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& w) : world_(w) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const ObjectInfo* a = info_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = info_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->body && a->body == b->body) return false;  // a body and the triggers it carries
        if (a->trigger || b->trigger) {
            if (a->motion == Motion::Static && b->motion == Motion::Static) return false;
        } else if (a->motion != Motion::Dynamic && b->motion != Motion::Dynamic) {
            return false;  // static and kinematic shapes never push each other
        }
        if (world_.has_ignores()) {
            const ColliderSlot* ca = sole_collider(a);
            const ColliderSlot* cb = sole_collider(b);
            if (ca && cb && !world_.pair_allowed(ca, cb)) return false;
        }
        return true;
    }

private:
    const PhysicsWorld& world_;
};

// Per-shape check inside compound bodies, where one broadphase pair covers many colliders.
bool child_pair_allowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderSlot*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderSlot*>(s1->getUserPointer());
    if (!a || !b || a->world != b->world) return true;
    return a->world->pair_allowed(a, b);
}

}  // namespace

void install_pair_filters(Bullet& bt, const PhysicsWorld& world) {
    bt.filter = std::make_unique<PairFilter>(world);
    bt.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(bt.filter.get());
    gCompoundChildShapePairCallback = child_pair_allowed;
    gCompoundCompoundChildShapePairCallback = child_pair_allowed;
}

}  // namespace sp
