#pragma once
// The HUD damage indicator. It sits on the player object and answers "OnDamage" with a brief
// red flash at the screen edge (and on its own HUD image, when one is wired).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {

class DamageFlash : public Component {
    SP_COMPONENT(DamageFlash)
public:
    Ref<Object> flashImage;  // a full-screen red image, hidden between flashes
    float flashTime = 0.35f;
    float peakAlpha = 0.45f;

    void OnDamage(float amount);
    bool flashing() const { return left_ > 0.0f; }

    static void register_operations(OperationTable& t) { SP_OP(t, DamageFlash, OnDamage); }
    void on_frame() override;

private:
    float left_ = 0.0f;
    void apply_alpha();
};

}  // namespace sp::fw
