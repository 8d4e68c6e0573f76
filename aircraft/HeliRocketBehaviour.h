#pragma once
// A helicopter rocket: flies straight at 100 units a second and tests the stretch ahead of it.
// It strikes the player (damage, explosion, gone at once) or the ground (explosion, gone 0.2 s
// later) and passes through anything else; one that strikes nothing goes after its lifetime.
// "Gone" is back to its pool when it came from one.

#include <string>

#include "engine/core/component.h"
#include "framework/object_pool.h"

namespace sp::game {

class HeliRocketBehaviour : public Component {
    SP_COMPONENT(HeliRocketBehaviour)
public:
    static constexpr float kSpeed = 100.0f;

    int damageAmount = 20;
    float lifetime = 6.0f;
    std::string explosionParticle;  // effect template spawned where it strikes
    Ref<fw::ObjectPool> explosionPool;  // where that effect comes from, when there is one

    // Sets off a flight (a pooled rocket flies many): unstruck, its lifetime ahead, its bursts
    // from `bursts` when there is one.
    void launch(fw::ObjectPool* bursts);
    void on_frame() override;
    bool struck() const { return bflag_; }

private:
    void burst(const glm::vec3& at);
    bool bflag_ = false;
};

}  // namespace sp::game
