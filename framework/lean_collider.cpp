/*
 * Forwards damage to the PlayerController found through the parents, dropping it when there is
 * none.
 */
#include "framework/lean_collider.h"

#include "engine/core/object.h"
#include "framework/player_controller.h"

namespace sp::fw {

void LeanCollider::ApplyDamage(float damage) {
    Hit hit;
    hit.damage = damage;
    pass_on(hit);
}

void LeanCollider::pass_on(Hit hit) {
    PlayerController* p = object().get_in_parent<PlayerController>();
    if (!p) return;
    // The hit is a copy, so the caller's keeps its object.
    hit.object = &p->object();
    deliver_hit(p->object(), hit);
}

}  // namespace sp::fw
