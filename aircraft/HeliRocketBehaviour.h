#pragma once
// A helicopter rocket: flies straight at 100 units a second and tests the stretch ahead of it.
// It strikes the player (damage, explosion, gone at once) or the ground (explosion, gone 0.2 s
// later) and passes through anything else.

#include <string>

#include "engine/core/component.h"

namespace sp::game {

class HeliRocketBehaviour : public Component {
    SP_COMPONENT(HeliRocketBehaviour)
public:
    static constexpr float kSpeed = 100.0f;

    int damageAmount = 20;
    std::string explosionParticle;  // effect template spawned where it strikes

    void on_frame() override;
    bool struck() const { return bflag_; }

private:
    bool bflag_ = false;
};

}  // namespace sp::game
