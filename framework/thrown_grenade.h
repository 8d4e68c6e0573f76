#pragma once
// A thrown grenade: a small loose body that bursts into a blast when its fuse runs out.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sp::fw {

class ThrownGrenade : public Component {
    SP_COMPONENT(ThrownGrenade)
public:
    float damage = 150.0f;
    float radius = 7.0f;
    float force = 12.0f;
    float fuse = 2.5f;
    bool byPlayer = true;
    bool exploded = false;

    // Gives it its body (when it has none) and sends it off.
    void launch(const glm::vec3& velocity);
    void Explode();
    static void register_operations(OperationTable& t) { SP_OP(t, ThrownGrenade, Explode); }
    void on_start() override;
};

}  // namespace sp::fw
