#pragma once
// A harmless explosion where something strikes or breaks up: the flash and the bang, and then,
// for a bare effect, the object goes (back to its pool, when it came from one, to burst again
// the next time it is shown).

#include "engine/core/component.h"

namespace sp::game {

class ExplosionEffect : public Component {
    SP_COMPONENT(ExplosionEffect)
public:
    float radius = 3.0f;
    bool removeObject = true;
    void on_enable() override { armed_ = true; }
    void on_start() override { burst(); }
    void on_frame() override {
        if (armed_) burst();
    }

private:
    void burst();
    bool armed_ = false;
};

}  // namespace sp::game
