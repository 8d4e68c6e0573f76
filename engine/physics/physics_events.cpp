// Delivering contact and trigger events to the components of the objects involved.

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/touch_tracker.h"

namespace sp {

using namespace detail;

namespace {

// Calls f through World::guarded for components that are active and enabled. Size and enabled
// state are read afresh on each pass, so a handler can append a component that gets this same
// event, or disable a later one before its turn.
template <class F>
void deliver_to(Object& o, const char* hook, F&& f) {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (!c.active_and_enabled()) continue;
        o.world().guarded(c, hook, [&] { f(c); });
    }
}

// A collider's own object, then the object of the body it rides on when that is another one.
template <class F>
void deliver(Collider& c, const Ref<RigidBody>& body, const char* hook, F&& f) {
    Object& own = c.object();
    deliver_to(own, hook, f);
    // Read after the first delivery, so a body that went away during those handlers is seen as
    // null. A body on the collider's own object is skipped, or its components would hear the event
    // twice.
    RigidBody* b = body.get();
    if (b && &b->object() != &own) deliver_to(b->object(), hook, f);
}

}  // namespace

void PhysicsWorld::deliver_events() {
    auto& events = touches_->take_events();
    for (auto& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // If either collider has gone since the event was recorded, neither side hears of it.
        if (!a || !b) continue;
        switch (e.kind) {
            case TouchEvent::ContactEnter: {
                Contact to_a{b, a, &b->object(), e.body_b.get(), e.point, e.normal, e.relative_velocity, e.impulse};
                // Seen from b, normal and relative velocity change sign while point and impulse
                // are shared: a normal of (0, 1, 0) for a is (0, -1, 0) for b.
                Contact to_b{a, b, &a->object(), e.body_a.get(), e.point, -e.normal, -e.relative_velocity, e.impulse};
                deliver(*a, e.body_a, "on_contact", [&](Component& c) { c.on_contact(to_a); });
                // Handlers on a's side may have destroyed either collider, and to_b holds raw
                // pointers to both, so the Refs are asked again.
                if (e.b.get() && e.a.get()) deliver(*b, e.body_b, "on_contact", [&](Component& c) { c.on_contact(to_b); });
                break;
            }
            case TouchEvent::TriggerEnter:
                deliver(*a, e.body_a, "on_trigger_enter", [&](Component& c) { c.on_trigger_enter(*b); });
                if (e.b.get() && e.a.get()) deliver(*b, e.body_b, "on_trigger_enter", [&](Component& c) { c.on_trigger_enter(*a); });
                break;
            case TouchEvent::TriggerStay:
                deliver(*a, e.body_a, "on_trigger_stay", [&](Component& c) { c.on_trigger_stay(*b); });
                if (e.b.get() && e.a.get()) deliver(*b, e.body_b, "on_trigger_stay", [&](Component& c) { c.on_trigger_stay(*a); });
                break;
            case TouchEvent::TriggerExit:
                deliver(*a, e.body_a, "on_trigger_exit", [&](Component& c) { c.on_trigger_exit(*b); });
                if (e.b.get() && e.a.get()) deliver(*b, e.body_b, "on_trigger_exit", [&](Component& c) { c.on_trigger_exit(*a); });
                break;
        }
    }
}

}  // namespace sp
