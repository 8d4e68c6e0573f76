#pragma once
// A jet missile's hit test: each frame it looks far down its path and reports the first thing it
// would strike with "OnHealthCalc", once. Flight, blast and removal belong to the missile's other
// components.

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

class FighterMissileBehaviour : public Component {
    SP_COMPONENT(FighterMissileBehaviour)
public:
    static constexpr float kReachPerSecond = 8000.0f;

    // A missile from a pool starts each flight unreported.
    void on_enable() override;
    void on_frame() override;

    bool reported() const { return calcFlag_; }
    // Where the reported hit lies, for the warhead.
    std::optional<glm::vec3> hitPoint() const { return hitPoint_; }
    Object* struck() const { return struck_.get(); }

private:
    bool calcFlag_ = false;
    std::optional<glm::vec3> hitPoint_;
    Ref<Object> struck_;
};

// The missile's flight and warhead: it flies on to the point its hit test reported and blows up
// there, hurting what stands near through the framework's blast; one that meets nothing expires.
// Either way it goes back to the jet's pool, or is removed when it has none.
class MissileWarhead : public Component {
    SP_COMPONENT(MissileWarhead)
public:
    float speed = 70.0f;
    float damage = 20.0f;  // at the blast centre
    float radius = 5.0f;
    float lifetime = 8.0f;

    void on_enable() override { age_ = 0.0f; }
    void on_frame() override;

private:
    float age_ = 0.0f;
};

}  // namespace sp::game
