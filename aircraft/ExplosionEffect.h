#pragma once
// A harmless explosion where something strikes or breaks up: the flash and the bang, and then,
// for a bare effect, the object goes.

#include "engine/core/component.h"

namespace sp::game {

class ExplosionEffect : public Component {
    SP_COMPONENT(ExplosionEffect)
public:
    float radius = 3.0f;
    bool removeObject = true;
    void on_start() override;
};

}  // namespace sp::game
