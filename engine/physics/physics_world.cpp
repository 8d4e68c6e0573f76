/*
 * Keeps the game's colliders, bodies, joints and wheels matched with their counterparts in a
 * Bullet simulation. Adding or changing a component mostly just records it and raises dirty flags;
 * flush() then builds in a fixed order: owners, bodies, colliders, compound shapes, joints,
 * vehicles. A solid collider under a body becomes a child of that body's compound, while triggers
 * and colliders without a body get a collision object of their own. Raw pointers to slots sit in
 * components, move queues and other slots, so a leaving slot must be taken out of them all.
 * reset() replaces the simulation but keeps the slots, and the next flush fills it again.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/bullet_heap.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/touch_tracker.h"
#include "engine/physics/wheel_collider.h"

namespace sp {

using namespace detail;

// The collider's centre goes through the object's full transform, scale included, but only the
// rotation is passed on: scale is already baked into the shape by make_shape.
btTransform detail::collider_transform(const Collider& c) {
    const Object& o = c.object();
    return to_bt(o.transform_point(c.center()), o.rotation());
}

namespace {

// Counts ancestors, so a root object has depth 0 and its grandchild 2. assign_owners sorts the
// bodies by it.
int object_depth(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

template <class T>
void erase_slot(std::vector<std::unique_ptr<T>>& v, const T* s) {
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == s; });
    if (it != v.end()) v.erase(it);
}

// Room in both lists for every slot of the kind made so far.
template <class T>
void make_room(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& spare) {
    // Capacity at least doubles when it grows, so slots joining one by one don't reallocate each
    // time. With 3 live slots filling a capacity of 3 and 1 spare, made is 4 and the live list
    // reserves max(4, 6) = 6.
    const std::size_t made = live.size() + spare.size();
    if (live.capacity() < made) live.reserve(std::max(made, live.capacity() * 2));
    if (spare.capacity() < made) spare.reserve(std::max(made, spare.capacity() * 2));
}

// A slot for a component joining the world: a spare one when there is one (spares are made
// empty or emptied as they leave).
template <class T>
T& join(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& spare) {
    // A new slot goes through the spare list too, so make_room counts it and both lists can hold
    // it before it moves. The returned reference stays good when the lists grow, since they hold
    // owning pointers and the slot itself never moves.
    if (spare.empty()) {
        spare.push_back(std::make_unique<T>());
        make_room(live, spare);
    }
    live.push_back(std::move(spare.back()));
    spare.pop_back();
    return *live.back();
}

// Back to the spares; its lists keep their room for the next user.
template <class T>
void leave(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& spare, const T* s) {
    // The erase keeps the remaining slots in order, which matters for bodies_: it is sorted by
    // depth so that parents are written back first.
    auto it = std::find_if(live.begin(), live.end(), [&](auto& p) { return p.get() == s; });
    if (it == live.end()) return;
    spare.push_back(std::move(*it));
    live.erase(it);
}

// Frees the shape as well, so the slot must already be out of Bullet and out of its body's
// compound: remove() unbuilds it first.
void clear_slot(ColliderSlot& s) { s = ColliderSlot{}; }

// Only what is in Bullet hears its object's moves: a compound's child moves with its body, and
// a slot reads its pose when it is built.
void watch(Object& o, MoveWatch& w, bool& watching) {
    if (watching) return;
    o.add_move_watch(w);
    watching = true;
}
void unwatch(Object& o, MoveWatch& w, bool& watching) {
    if (!watching) return;
    o.remove_move_watch(w);
    watching = false;
}
// Assigning a fresh slot would throw away the lists' memory, so the three lists are moved out,
// emptied and moved back. Everything else returns to its default.
void clear_slot(BodySlot& b) {
    auto children = std::move(b.children);
    auto wheels = std::move(b.wheels);
    auto wanted = std::move(b.wanted_wheels);
    b = BodySlot{};
    children.clear();
    wheels.clear();
    wanted.clear();
    b.children = std::move(children);
    b.wheels = std::move(wheels);
    b.wanted_wheels = std::move(wanted);
}

// Makes spares until `want` wait beside the live ones.
template <class T>
void make_spares(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& spare, std::size_t want) {
    while (spare.size() < want) spare.push_back(std::make_unique<T>());
    make_room(live, spare);
}

}  // namespace

// Installed by physics_filter.cpp.
void install_pair_filters(Bullet& bt, const PhysicsWorld& world);

namespace {
// Ends up in gDbvtMargin, a library global, so it holds for every Bullet tree in the program and
// not for this world alone.
constexpr float kBroadphaseMargin = 0.2f;

// Pool sizes: the most ever alive at once in play is 48 manifolds and 127 pair algorithms (the
// campaign; team deathmatch 20 and 61, the 96-soldier crowd 12 and 24), so these leave play
// five and four times that. Beyond them Bullet takes blocks from its heap (bullet_heap's lists).
// The library's own 4096 each cost a start 4 MB of pages written three times.
constexpr int kManifoldPool = 256;
constexpr int kPairAlgorithmPool = 512;

std::unique_ptr<Bullet> make_bullet(const PhysicsWorld& owner, const glm::vec3& gravity,
                                    std::unique_ptr<btDefaultCollisionConfiguration> setup) {
    prepare_bullet_blocks();
    // reset() hands over the configuration of the world it took down, so its pools are used again;
    // the constructor passes null and gets a new one.
    auto bt = std::make_unique<Bullet>(setup ? std::move(setup) : make_collision_setup());
    install_pair_filters(*bt, owner);
    bt->world.setGravity(to_bt(gravity));
    // Static shapes keep their boxes until we move them ourselves.
    bt->world.setForceUpdateAllAabbs(false);
    // Broadphase boxes are kept 20 cm wider than their shapes (the library keeps 5), so a box
    // is moved in the tree, and searched for new pairs, only once its shape leaves that margin:
    // a walking soldier's limbs every few steps instead of every step. Contacts and queries still
    // test the shapes themselves.
    gDbvtMargin = kBroadphaseMargin;
    return bt;
}
}  // namespace

std::unique_ptr<btDefaultCollisionConfiguration> detail::make_collision_setup() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPairAlgorithmPool;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

// gravity_ is read while bt_ is being initialised, so it has to be declared ahead of bt_ in the
// class.
PhysicsWorld::PhysicsWorld() : bt_(make_bullet(*this, gravity_, nullptr)), touches_(std::make_unique<TouchTracker>()) {
    // All bits set: every layer collides with every other until set_layer_collision says
    // otherwise.
    matrix_.fill(0xFFFFFFFFu);
    ignored_.reserve(kIgnoredPairsReserved);
}

// Components may outlive the world, so after Bullet is emptied each one loses its pointers to the
// world and to its slot. Otherwise a later remove() or property change would reach into freed
// memory.
PhysicsWorld::~PhysicsWorld() {
    reset();
    for (auto& s : colliders_) {
        unwatch(s->collider->object(), *s, s->watching);
        s->collider->physics_ = nullptr;
        s->collider->slot_ = nullptr;
    }
    for (auto& b : bodies_) {
        unwatch(b->body->object(), *b, b->watching);
        b->body->physics_ = nullptr;
        b->body->slot_ = nullptr;
    }
    for (auto& j : joints_) { j->joint->physics_ = nullptr; j->joint->slot_ = nullptr; }
    for (auto* w : wheels_) { w->physics_ = nullptr; w->body_ = nullptr; }
}

// Pending changes are built first, so the caller sees the current state. The reference is good
// only until the next reset(), which destroys this Bullet world and makes another.
btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    flush();
    forget_rays();  // whoever holds the library's world may move anything
    return bt_->world;
}

// Null when the body is not registered here. The pointer lasts until the body is unbuilt, by its
// removal or by a reset(); a mere shape rebuild keeps the same btRigidBody.
btRigidBody* PhysicsWorld::bullet_body(const RigidBody& b) {
    flush();
    forget_rays();
    return b.physics_ == this && b.slot_ ? b.slot_->rb.get() : nullptr;
}

// Each Bullet body holds its own copy of gravity, so the new value is given to every body that
// uses it. They are woken as well, because a sleeping body would not start to fall.
void PhysicsWorld::set_gravity(const glm::vec3& g) {
    gravity_ = g;
    bt_->world.setGravity(to_bt(g));
    for (auto& b : bodies_)
        if (b->rb && b->body->use_gravity()) { b->rb->setGravity(to_bt(g)); b->rb->activate(true); }
}

// ---------------------------------------------------------------- layers and ignored pairs

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("physics: layer pair {} / {} is outside 0..31", a, b);
        return;
    }
    // Leaving early here matters, because the reset() below takes the whole simulation down and
    // clears the recorded touches.
    if (layers_collide(a, b) == collide) return;
    // Both rows change together, so the matrix stays symmetric. For layers 2 and 5, row 2 changes
    // bit 5 (value 32) and row 5 changes bit 2 (value 4).
    if (collide) { matrix_[a] |= layer_bit(b); matrix_[b] |= layer_bit(a); }
    else { matrix_[a] &= ~layer_bit(b); matrix_[b] &= ~layer_bit(a); }
    // Masks live in every broadphase entry; rebuilding is simplest and this is set-up work.
    reset();
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    // An out-of-range layer collides with nothing; without the check it would index past the
    // matrix and shift by a bad amount.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (matrix_[a] & layer_bit(b)) != 0;
}

namespace {
// Puts the smaller id first, so ids 7 and 3 give (3, 7) whichever way round they come. ignored_ is
// kept sorted by these keys for the binary searches.
std::pair<std::uint64_t, std::uint64_t> pair_key(std::uint64_t a, std::uint64_t b) {
    return a < b ? std::pair(a, b) : std::pair(b, a);
}
}  // namespace

// Reads the layers kept in the slots, which are those of the last build and so agree with the
// broadphase entries, not the objects' live layers.
bool PhysicsWorld::pair_allowed(const ColliderSlot* a, const ColliderSlot* b) const {
    if (!layers_collide(a->layer, b->layer)) return false;
    return ignored_.empty() || !std::binary_search(ignored_.begin(), ignored_.end(), pair_key(a->collider->id(), b->collider->id()));
}

bool PhysicsWorld::collision_ignored(const Collider& a, const Collider& b) const {
    return std::binary_search(ignored_.begin(), ignored_.end(), pair_key(a.id(), b.id()));
}

// The pair is stored by collider id, so it can be ignored before either collider has joined this
// world. remove() drops the stored pairs of a collider that leaves.
void PhysicsWorld::ignore_collision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const auto key = pair_key(a.id(), b.id());
    auto at = std::lower_bound(ignored_.begin(), ignored_.end(), key);
    const bool present = at != ignored_.end() && *at == key;
    if (ignore && !present) ignored_.insert(at, key);
    else if (!ignore && present) ignored_.erase(at);
    // Builds whatever is pending, so that both slots know their own object or their owner before
    // contacts are looked up.
    flush();
    if (!a.slot_ || !b.slot_ || a.physics_ != this || b.physics_ != this) return;
    ColliderSlot& sa = *a.slot_;
    ColliderSlot& sb = *b.slot_;
    if (ignore) {
        // Contacts already found would go on pushing the two apart, so they are dropped at once.
        clear_manifolds_between(sa, sb);
        return;
    }
    // Bullet only looks for new pairs when boxes move; make it look again.
    for (ColliderSlot* s : {&sa, &sb}) {
        if (s->own) bt_->world.refreshBroadphaseProxy(s->own.get());
        else if (s->owner && s->owner->rb) bt_->world.refreshBroadphaseProxy(s->owner->rb.get());
    }
}

// Contacts belong to Bullet objects, not to colliders: a compound's child stands for its whole
// body here. Clearing a pair of bodies therefore also drops the contacts between their other
// children.
void PhysicsWorld::clear_manifolds_between(const ColliderSlot& a, const ColliderSlot& b) {
    auto object_of = [](const ColliderSlot& s) -> const btCollisionObject* {
        if (s.own) return s.own.get();
        return s.owner ? s.owner->rb.get() : nullptr;
    };
    const btCollisionObject* oa = object_of(a);
    const btCollisionObject* ob = object_of(b);
    if (!oa || !ob) return;
    auto& d = bt_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if ((m->getBody0() == oa && m->getBody1() == ob) || (m->getBody0() == ob && m->getBody1() == oa)) m->clearManifold();
    }
    // A pair of single shapes can go from the broadphase altogether.
    btBroadphaseProxy* pa = const_cast<btCollisionObject*>(oa)->getBroadphaseHandle();
    btBroadphaseProxy* pb = const_cast<btCollisionObject*>(ob)->getBroadphaseHandle();
    // With more than one child, the broadphase pair also serves the siblings, whose contacts must
    // go on, so it stays and only its manifolds are emptied.
    bool single_a = a.own || (a.owner && a.owner->children.size() == 1);
    bool single_b = b.own || (b.owner && b.owner->children.size() == 1);
    if (pa && pb && single_a && single_b)
        bt_->broadphase.getOverlappingPairCache()->removeOverlappingPair(pa, pb, &bt_->dispatcher);
}

// ---------------------------------------------------------------- registration

// Only what is in Bullet on its own is queued: a compound's child moves with its body, and a
// slot not built yet reads its pose when it is built.
void ColliderSlot::object_moved() {
    if (!queued && own && world) world->queue_moved(*this);
}

void BodySlot::object_moved() {
    if (!queued && rb && world) world->queue_moved(*this);
}

// The queued flag keeps a slot from entering the list twice, however often its object moves
// between two syncs. sync_in clears the flag as it takes the slot.
void PhysicsWorld::queue_moved(ColliderSlot& s) {
    s.queued = true;
    moved_colliders_.push_back(&s);
}

void PhysicsWorld::queue_moved(BodySlot& b) {
    b.queued = true;
    moved_bodies_.push_back(&b);
}

// Room for every slot, spares included. As a slot is queued at most once, and a body adds at most
// one restless island per step, none of these lists has to allocate during play.
void PhysicsWorld::keep_room_for_moves() {
    const std::size_t colliders = colliders_.size() + spare_colliders_.size();
    const std::size_t bodies = bodies_.size() + spare_bodies_.size();
    if (moved_colliders_.capacity() < colliders) moved_colliders_.reserve(std::max(colliders, moved_colliders_.capacity() * 2));
    if (moved_bodies_.capacity() < bodies) moved_bodies_.reserve(std::max(bodies, moved_bodies_.capacity() * 2));
    if (restless_islands_.capacity() < bodies) restless_islands_.reserve(std::max(bodies, restless_islands_.capacity() * 2));
}

// Only registers the collider; nothing enters Bullet until the next flush.
void PhysicsWorld::add(Collider& c) {
    if (c.physics_ == this) return;
    ColliderSlot& slot = join(colliders_, spare_colliders_);
    slot.world = this;
    slot.collider = &c;
    // Numbers follow the order of joining, which is also the order of colliders_. sync_in sorts
    // moved slots by it, since slot addresses say nothing once spares are reused.
    slot.seq = next_seq_++;
    c.physics_ = this;
    c.slot_ = &slot;
    keep_room_for_moves();
    // owners_dirty_ is not needed: build_collider looks up the owner of a new collider itself.
    dirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
    if (c.physics_ != this || !c.slot_) return;
    ColliderSlot* s = c.slot_;
    // Has to come first, as it still needs the slot's collider and shape to take them out of
    // Bullet and out of the owner's compound.
    unbuild_collider(*s);
    touches_->forget(c.id());
    std::erase_if(ignored_, [&](auto& p) { return p.first == c.id() || p.second == c.id(); });
    c.physics_ = nullptr;
    c.slot_ = nullptr;
    unwatch(c.object(), *s, s->watching);
    // The queue holds raw pointers. Left in, this slot would be visited by sync_in while empty, or
    // after it had passed to another collider.
    if (s->queued) std::erase(moved_colliders_, s);
    clear_slot(*s);
    leave(colliders_, spare_colliders_, s);
}

// The old shape stays alive until build_collider replaces it, so unbuild_collider can still take
// it out of the compound or the world.
void PhysicsWorld::shape_changed(Collider& c) {
    if (c.physics_ != this || !c.slot_) return;
    c.slot_->shape_dirty = true;
    unbuild_collider(*c.slot_);
    dirty_ = true;
}

// The shape itself is kept, but the collider has to be built again: a trigger gets its own
// collision object even under a body, where a solid one joins the compound.
void PhysicsWorld::trigger_changed(Collider& c) {
    if (c.physics_ != this || !c.slot_) return;
    unbuild_collider(*c.slot_);
    touches_->forget(c.id());
    dirty_ = true;
}

void PhysicsWorld::add(RigidBody& b) {
    if (b.physics_ == this) return;
    BodySlot& slot = join(bodies_, spare_bodies_);
    slot.world = this;
    slot.body = &b;
    b.physics_ = this;
    b.slot_ = &slot;
    keep_room_for_moves();
    // Colliders below the new body may already be built on their own or under a body higher up, so
    // owners have to be worked out again.
    dirty_ = owners_dirty_ = vehicles_dirty_ = true;
}

// Unbuilding first stores the velocities in the component and releases its colliders, which the
// next flush builds under the next body up or on their own.
void PhysicsWorld::remove(RigidBody& b) {
    if (b.physics_ != this || !b.slot_) return;
    BodySlot* s = b.slot_;
    unbuild_body(*s);
    // Parent links and joint ends point straight at this slot, which is about to become a spare.
    // They stay null until the next flush works them out again.
    for (auto& other : bodies_)
        if (other->parent == s) other->parent = nullptr;
    for (auto& j : joints_)
        if (j->a == s || j->b == s) { j->a = j->b = nullptr; }
    b.physics_ = nullptr;
    b.slot_ = nullptr;
    unwatch(b.object(), *s, s->watching);
    if (s->queued) std::erase(moved_bodies_, s);
    clear_slot(*s);
    leave(bodies_, spare_bodies_, s);
    dirty_ = owners_dirty_ = vehicles_dirty_ = joints_dirty_ = true;
}

// shape_dirty covers more than the shape: rebuild_body_shape also applies mass, damping, gravity
// use and sleep thresholds again, so any changed setting goes this way.
void PhysicsWorld::body_changed(RigidBody& b) {
    if (b.physics_ != this || !b.slot_) return;
    b.slot_->shape_dirty = true;
    dirty_ = true;
}

void PhysicsWorld::kinematic_changed(RigidBody& b) {
    if (b.physics_ != this || !b.slot_) return;
    b.slot_->shape_dirty = true;
    dirty_ = vehicles_dirty_ = true;
}

void PhysicsWorld::add(Joint& j) {
    if (j.physics_ == this) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    j.physics_ = this;
    j.slot_ = slot.get();
    joints_.push_back(std::move(slot));
    dirty_ = joints_dirty_ = true;
}

void PhysicsWorld::remove(Joint& j) {
    if (j.physics_ != this || !j.slot_) return;
    JointSlot* s = j.slot_;
    // The slot owns the constraint, so Bullet must let go of it before erase_slot frees both.
    if (s->constraint) bt_->world.removeConstraint(s->constraint.get());
    j.physics_ = nullptr;
    j.slot_ = nullptr;
    erase_slot(joints_, s);
}

void PhysicsWorld::add(WheelCollider& w) {
    if (w.physics_ == this) return;
    w.physics_ = this;
    wheels_.push_back(&w);
    dirty_ = vehicles_dirty_ = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
    if (w.physics_ != this) return;
    // The body's whole vehicle is unbuilt while the wheel still knows its body; vehicles_dirty_
    // then has the next flush call build_vehicles.
    if (w.body_ && w.body_->slot_) unbuild_vehicle(*w.body_->slot_);
    w.physics_ = nullptr;
    w.body_ = nullptr;
    w.index_ = -1;
    std::erase(wheels_, &w);
    dirty_ = vehicles_dirty_ = true;
}

// ---------------------------------------------------------------- building

BodySlot* PhysicsWorld::owner_for(const Collider& c) const {
    // The search starts at the collider's own object and the nearest body wins. A collider under a
    // turret body on a tank body belongs to the turret.
    for (const Object* o = &c.object(); o; o = o->parent())
        if (BodySlot* b = body_slot_on(*o)) return b;
    return nullptr;
}

BodySlot* PhysicsWorld::body_slot_on(const Object& o) const {
    // A body registered in another world, or in none, is passed over, so colliders below it look
    // further up.
    RigidBody* rb = o.find<RigidBody>([this](const RigidBody& r) { return r.physics_ == this && r.slot_; });
    return rb ? rb->slot_ : nullptr;
}

// Each stage feeds the next. Bodies exist before colliders look for an owner, colliders mark the
// compounds they join, and compound rebuilds unbuild joints and mark joints and vehicles, which
// therefore come last.
void PhysicsWorld::flush() {
    if (!dirty_) return;
    // Cleared before the work, so a mark set along the way survives. assign_owners, for instance,
    // sets it again when it unbuilds a collider, and the next flush makes one more pass.
    dirty_ = false;
    forget_rays();
    if (owners_dirty_) {
        owners_dirty_ = false;
        assign_owners();
    }
    for (auto& b : bodies_)
        if (!b->built) build_body(*b);
    for (auto& s : colliders_)
        if (!s->built) build_collider(*s);
    for (auto& b : bodies_)
        if (b->shape_dirty) rebuild_body_shape(*b);
    if (joints_dirty_) build_joints();
    if (vehicles_dirty_) build_vehicles();
}

void PhysicsWorld::assign_owners() {
    for (auto& b : bodies_) {
        Object& o = b->body->object();
        b->depth = object_depth(o);
        b->parent = nullptr;
        // Stops at the nearest ancestor with a body in this world. write_back uses the link to
        // write a resting child whose parent was written.
        for (const Object* p = o.parent(); p && !b->parent; p = p->parent()) b->parent = body_slot_on(*p);
    }
    // Parents write back before their children. An insertion sort keeps equal depths in order as
    // a stable sort would, without its scratch buffer; the list is sorted but for the newcomers.
    for (std::size_t i = 1; i < bodies_.size(); ++i) {
        std::unique_ptr<BodySlot> x = std::move(bodies_[i]);
        std::size_t j = i;
        for (; j > 0 && bodies_[j - 1]->depth > x->depth; --j) bodies_[j] = std::move(bodies_[j - 1]);
        bodies_[j] = std::move(x);
    }
    for (auto& s : colliders_) {
        // Unbuilt colliders are skipped, as build_collider will find their owner afresh.
        if (!s->built) continue;
        BodySlot* want = owner_for(*s->collider);
        // Triggers keep their body in trigger_owner and solid colliders in owner, so the one that
        // applies is compared. A collider left out for want of a usable shape has neither, and
        // under a body it is unbuilt here and tried again.
        BodySlot* have = s->collider->is_trigger() ? s->trigger_owner : s->owner;
        if (want != have || (!have && want)) unbuild_collider(*s);
    }
}

// Ends in one of three ways: left out with a single warning, added to a body's children, or put
// into Bullet as an object of its own.
void PhysicsWorld::build_collider(ColliderSlot& s) {
    Collider& c = *s.collider;
    const Object& o = c.object();
    // An unbuilt collider keeps its shape, so after a reset or a change of owner it is used again
    // unless its scale or form changed.
    if (!s.shape || s.shape_dirty) {
        s.built_scale = o.lossy_scale();
        s.shape = c.make_shape(s.built_scale);
        s.shape_dirty = false;
        if (s.shape) s.shape->setUserPointer(&s);
    }
    // Set even when the collider ends up left out below; otherwise every flush would try it again.
    s.built = true;
    s.layer = o.layer();
    s.synced_version = o.transform_version();
    if (!s.shape) {
        if (!s.warned) log::warn("{} on '{}' has no shape to collide with", c.class_name(), c.name());
        s.warned = true;
        return;
    }
    BodySlot* body = owner_for(c);
    if (!c.is_trigger() && body) {
        // Bullet's triangle mesh shape is meant for things the solver does not move, so it is
        // accepted under a kinematic body only.
        if (s.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && !body->body->is_kinematic()) {
            if (!s.warned) log::warn("MeshCollider on '{}' cannot move with a dynamic body; left out", c.name());
            s.warned = true;
            return;
        }
        s.owner = body;
        body->children.push_back(&s);
        // The child is not in the compound yet; rebuild_body_shape adds it later in the same
        // flush.
        body->shape_dirty = true;
        return;
    }
    s.trigger_owner = c.is_trigger() ? body : nullptr;
    s.info = ObjectInfo{};
    // A solid collider with a body has returned above, so a body here means a trigger that is
    // carried along by it.
    s.info.motion = body ? Motion::Kinematic : Motion::Static;
    s.info.trigger = c.is_trigger();
    s.info.body = s.trigger_owner;
    s.info.collider = &s;
    s.own = std::make_unique<btCollisionObject>();
    s.own->setCollisionShape(s.shape.get());
    s.own->setUserPointer(&s.info);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.is_trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.own->setCollisionFlags(flags);
    s.own->setWorldTransform(collider_transform(c));
    {
        btVector3 centre;
        btScalar radius;
        s.shape->getBoundingSphere(centre, radius);
        // The furthest the shape gets from its origin in any rotation: a sphere centred 1 away
        // with radius 0.5 gives 1.5. sync_in passes it on to drop the kept rays near a move.
        s.reach = centre.length() + radius;
    }
    // A trigger on a body stays active, so the step keeps updating its box. A static object
    // sleeps, and its box changes only when sync_in updates it.
    s.own->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The group is the collider's own layer bit and the mask is its matrix row: layer 3 gives
    // group 8. Bullet wants both sides to accept a pair, which the symmetric matrix satisfies.
    bt_->world.addCollisionObject(s.own.get(), static_cast<int>(layer_bit(s.layer)), static_cast<int>(matrix_[s.layer]));
    watch(c.object(), s, s.watching);
}

// Can be called on a collider that is not built. The shape, layer and scale stay in the slot, and
// the world is marked dirty only if something was really taken down.
void PhysicsWorld::unbuild_collider(ColliderSlot& s) {
    if (s.built) forget_rays();
    if (s.own) {
        bt_->world.removeCollisionObject(s.own.get());
        unwatch(s.collider->object(), s, s.watching);
        s.own.reset();
    }
    if (s.owner) {
        BodySlot& b = *s.owner;
        auto it = std::find(b.children.begin(), b.children.end(), &s);
        if (it != b.children.end()) {
            // The compound holds only a raw pointer to the shape, so it must be removed before the
            // shape can be replaced or freed.
            if (b.compound && s.shape) b.compound->removeChildShape(s.shape.get());
            b.children.erase(it);
        }
        // Losing a child changes the body's centre of mass, inertia and masks, so they are worked
        // out again at the next flush.
        b.shape_dirty = true;
        s.owner = nullptr;
    }
    s.trigger_owner = nullptr;
    if (s.built) dirty_ = true;
    s.built = false;
}

void PhysicsWorld::build_body(BodySlot& b) {
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // The mass of 1 is only a starting value. The body is not in the world yet either: shape_dirty
    // makes the same flush call rebuild_body_shape, which sets the real mass and adds it.
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, b.compound.get());
    b.rb = std::make_unique<btRigidBody>(ci);
    b.info = ObjectInfo{};
    b.info.body = &b;
    b.rb->setUserPointer(&b.info);
    // Starts from the motion stored in the component, which unbuild_body saved if the body was
    // simulated before.
    b.rb->setLinearVelocity(to_bt(b.body->velocity_));
    b.rb->setAngularVelocity(to_bt(b.body->angular_velocity_));
    b.built = true;
    b.shape_dirty = true;
    b.vehicle_stale = true;
}

void PhysicsWorld::unbuild_body(BodySlot& b) {
    forget_rays();
    unbuild_joints_of(b);
    unbuild_vehicle(b);
    // Children are detached by hand because unbuild_collider would erase them from the list being
    // walked, and the whole compound is dropped below anyway.
    for (auto* child : b.children) {
        child->owner = nullptr;
        child->built = false;
    }
    b.children.clear();
    // Triggers carried by this body are not among its children, so they have to be looked up among
    // all colliders.
    for (auto& s : colliders_)
        if (s->trigger_owner == &b) unbuild_collider(*s);
    if (b.rb) {
        // Keep the motion, in case the body comes back (a rebuild, a re-enable).
        b.body->velocity_ = to_glm(b.rb->getLinearVelocity());
        b.body->angular_velocity_ = to_glm(b.rb->getAngularVelocity());
        if (b.rb->isInWorld()) bt_->world.removeRigidBody(b.rb.get());
        unwatch(b.body->object(), b, b.watching);
    }
    // The rigid body refers to the compound, so it goes first.
    b.rb.reset();
    b.compound.reset();
    b.built = false;
    b.shape_dirty = true;
    dirty_ = true;
}

// One broadphase entry stands for all children, so group and mask are unions: children on layers 1
// and 3 give group 2 | 8 = 10. That can admit pairs that no two single colliders allow;
// pair_allowed gives the answer per collider.
void PhysicsWorld::update_masks(BodySlot& b) {
    int layer = b.body->object().layer();
    std::uint32_t group = 0, mask = 0;
    for (auto* c : b.children) { group |= layer_bit(c->layer); mask |= matrix_[c->layer]; }
    // Without children there are no layers to join, so the body's own object supplies one. A group
    // of 0 would meet nothing.
    if (b.children.empty()) { group = layer_bit(layer); mask = matrix_[layer]; }
    b.group = static_cast<int>(group);
    b.mask = static_cast<int>(mask);
}

void PhysicsWorld::rebuild_body_shape(BodySlot& b) {
    b.shape_dirty = false;
    if (!b.rb) return;
    RigidBody& body = *b.body;
    if (b.rb->isInWorld()) {
        // Constraints refer to the body, so they leave before it does; joints_dirty_ at the end
        // has them built again.
        unbuild_joints_of(b);
        bt_->world.removeRigidBody(b.rb.get());
    }
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);

    const Object& o = body.object();
    const glm::vec3 p = o.position();
    const glm::quat r = o.rotation();
    const glm::quat inv = glm::inverse(r);
    auto& poses = pose_scratch_;
    poses.clear();
    glm::vec3 weighted(0.0f), plain(0.0f);
    float total = 0.0f;
    for (auto* c : b.children) {
        const Object& co = c->collider->object();
        // The child's pose relative to the body, with the body's position and rotation taken out.
        // Scale remains in the offset, since transform_point has applied it.
        ShapePose pose{inv * (co.transform_point(c->collider->center()) - p), inv * co.rotation()};
        float v = c->collider->volume(c->built_scale);
        weighted += pose.p * v;
        plain += pose.p;
        total += v;
        poses.push_back(pose);
        c->layer = co.layer();
    }
    // A centre set by hand wins, then the average weighted by volume, then the plain average if
    // the volumes are all zero. Volume 1 at x = 0 and volume 3 at x = 2 give 6 / 4 = 1.5.
    if (body.com_) b.com = inv * (o.transform_point(*body.com_) - p);
    else if (total > 0.0f) b.com = weighted / total;
    else b.com = b.children.empty() ? glm::vec3(0.0f) : plain / static_cast<float>(b.children.size());
    // Bullet takes a body's origin as its centre of mass, so each child is shifted by it. With the
    // centre at 1.5, children at 0 and 2 land at -1.5 and 0.5.
    for (std::size_t i = 0; i < b.children.size(); ++i)
        b.compound->addChildShape(to_bt(poses[i].p - b.com, poses[i].q), b.children[i]->shape.get());

    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.kinematic_) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.info.motion = Motion::Kinematic;
    } else {
        // Bullet reads a mass of 0 as immovable, so a dynamic body always gets at least a little.
        float mass = std::max(body.mass_, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(mass, mass, mass) * 0.1f;
        // Raises the small axes to a share of the largest, so a thin body does not spin wildly
        // about its long axis. Inertia (0.1, 1, 1) with a share of 0.3 becomes (0.3, 1, 1).
        inertia.setMax(btVector3(1, 1, 1) * (inertia[inertia.maxAxis()] * body.least_inertia_share_));
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(flags);
        b.info.motion = Motion::Dynamic;
    }
    rb.setDamping(std::clamp(body.drag_, 0.0f, 1.0f), std::clamp(body.angular_drag_, 0.0f, 1.0f));
    rb.setAngularFactor(body.freeze_rotation_ ? 0.0f : 1.0f);
    rb.setSleepingThresholds(body.sleep_linear_, body.sleep_angular_);
    // Set before the body is added, because addRigidBody gives it the world's gravity unless this
    // flag is there.
    if (body.gravity_) rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's pose is that of the centre of mass: the object's position plus the turned offset.
    // write_back subtracts the same offset.
    rb.setCenterOfMassTransform(to_bt(p + r * b.com, r));
    b.reach = 0.0f;
    if (b.compound->getNumChildShapes() > 0) {
        btVector3 centre;
        btScalar radius;
        b.compound->getBoundingSphere(centre, radius);
        b.reach = centre.length() + radius;
    }
    rb.updateInertiaTensor();
    // The pose has just been read, so sync_in need not apply it again.
    b.synced_version = o.transform_version();
    update_masks(b);
    bt_->world.addRigidBody(&rb, b.group, b.mask);
    watch(body.object(), b, b.watching);
    // Clears gravity left from before the body stopped using it, as the flag alone only keeps the
    // world from setting it anew.
    if (!body.gravity_) rb.setGravity(btVector3(0, 0, 0));
    // A kinematic body is awake for its first step; it rests while it is not moved (see step).
    rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
    b.moved = true;
    joints_dirty_ = true;
    vehicles_dirty_ = true;
    b.vehicle_stale = true;
}

// Colliders and bodies are unbuilt while the old world still exists, since each has to be removed
// from it.
void PhysicsWorld::reset() {
    // Everything leaves Bullet; the slots stay, so kept objects come back at the next flush.
    for (auto& j : joints_)
        if (j->constraint) { bt_->world.removeConstraint(j->constraint.get()); j->constraint.reset(); }
    for (auto& b : bodies_) unbuild_body(*b);
    for (auto& s : colliders_) unbuild_collider(*s);
    touches_->clear();
    forget_rays();
    // The old simulation goes first, handing its blocks back to the pools the new one reuses.
    std::unique_ptr<btDefaultCollisionConfiguration> setup = std::move(bt_->config);
    bt_.reset();
    // The new world takes gravity from gravity_, and the masks are read from matrix_ again as the
    // next flush builds each slot. Nothing else carries over but the slots and the velocities
    // saved in the bodies.
    bt_ = make_bullet(*this, gravity_, std::move(setup));
    dirty_ = owners_dirty_ = joints_dirty_ = vehicles_dirty_ = true;
}

void PhysicsWorld::on_scene_unloading(World&) { reset(); }

void PhysicsWorld::on_scene_loaded(World& w) {
    std::size_t colliders = 0, bodies = 0;
    // Counts only components that have not joined this world, so that the spares made below cover
    // the ones still to come.
    w.for_each_component<Collider>([&](Collider& c) { colliders += c.physics_ != this; }, true);
    w.for_each_component<RigidBody>([&](RigidBody& b) { bodies += b.physics_ != this; }, true);
    make_spares(colliders_, spare_colliders_, colliders);
    make_spares(bodies_, spare_bodies_, bodies);
    // clear_slot keeps this room when a body leaves, so a slot used again can take in children
    // without allocating.
    for (auto& b : spare_bodies_) b->children.reserve(kBodyChildrenReserved);
    keep_room_for_moves();
}

}  // namespace sp
