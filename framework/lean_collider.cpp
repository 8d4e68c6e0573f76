#include "framework/lean_collider.h"

#include "engine/core/object.h"
#include "framework/player_controller.h"

namespace sp::fw {

void LeanCollider::ApplyDamage(float damage) {
    if (auto* p = object().get_in_parent<PlayerController>()) p->ApplyDamage(damage, nullptr, false);
}

}  // namespace sp::fw
