#pragma once
// An area that hurts what stands in it (fire, gas): every `interval` seconds each collider inside
// its trigger takes `damage` — the player through its damage operation, anything else as a hit
// with no attacker.

#include <vector>

#include "engine/core/component.h"

namespace sp {
class Collider;
}

namespace sp::fw {

class DamageZone : public Component {
    SP_COMPONENT(DamageZone)
public:
    float damage = 10.0f;
    float interval = 1.0f;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
    void on_frame() override;

    int inside() const { return static_cast<int>(inside_.size()); }

private:
    void hurt_all();
    std::vector<Ref<Collider>> inside_;
    float timer_ = 0.0f;
};

}  // namespace sp::fw
