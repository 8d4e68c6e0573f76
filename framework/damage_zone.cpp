/*
 * Keeps a list of the colliders inside the trigger, fed by the enter and exit calls, and hurts
 * what is on it each time one shared timer runs out. The timer belongs to the zone, not to the
 * visitor: with an interval of 1 second, someone who joins another at 0.9 is hurt 0.1 seconds
 * later.
 */
#include "framework/damage_zone.h"

#include <algorithm>
#include <set>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/hit.h"
#include "framework/player_controller.h"

namespace sp::fw {

void DamageZone::on_trigger_enter(Collider& other) {
    if (std::none_of(inside_.begin(), inside_.end(), [&](const Ref<Collider>& r) { return r.get() == &other; }))
        inside_.emplace_back(&other);
}

void DamageZone::on_trigger_exit(Collider& other) {
    std::erase_if(inside_, [&](const Ref<Collider>& r) { return !r || r.get() == &other; });
}

void DamageZone::on_frame() {
    // Destroyed or disabled colliders are dropped here, without counting on an exit call.
    std::erase_if(inside_, [](const Ref<Collider>& r) { return !r || !r->active_and_enabled(); });
    if (inside_.empty()) {
        // An empty zone starts over, so the next to enter waits a full interval.
        timer_ = 0.0f;
        return;
    }
    timer_ += world().time().delta;
    if (timer_ + 1e-6f < interval) return;
    timer_ = 0.0f;
    hurt_all();
}

void DamageZone::hurt_all() {
    std::set<PlayerController*> hurt;  // a player with several colliders inside is hurt once
    // A copy, because a hit can run code that changes inside_ during the loop.
    auto colliders = inside_;
    for (auto& ref : colliders) {
        Collider* c = ref.get();
        if (!c) continue;
        Object& o = c->object();
        Hit hit;
        hit.damage = damage;
        hit.attackerPos = object().position();
        hit.object = &o;
        hit.point = o.position();
        if (auto* p = o.get_in_parent<PlayerController>()) {
            // Whichever of the player's colliders is inside, the player takes it.
            if (hurt.insert(p).second) {
                hit.object = &p->object();
                deliver_hit(p->object(), hit);
            }
            continue;
        }
        deliver_hit(o, hit, kAllTakers & ~takers_of({HitOrder::Prop}));  // fire does not break props
    }
}

}  // namespace sp::fw
