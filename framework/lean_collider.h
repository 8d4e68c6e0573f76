#pragma once
// The collider on the player's lean object (layer 20): shots that strike it hurt the player.

#include "engine/core/component.h"

namespace sp::fw {

class LeanCollider : public Component {
    SP_COMPONENT(LeanCollider)
public:
    void ApplyDamage(float damage);
    static void register_operations(OperationTable& t) { SP_OP(t, LeanCollider, ApplyDamage); }
};

}  // namespace sp::fw
