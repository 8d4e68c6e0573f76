#pragma once
// A body-part hit zone of a soldier: scales the player's damage by the part's multiplier, hands
// the hit to the soldier's health with the part's own body (so the right limb is pushed at
// death), plays the head-shot sound and counts head shots. It also keeps live soldiers from
// snagging on the limbs of dead ones.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/hit.h"

namespace sp {
class AudioSource;
class RigidBody;
}  // namespace sp

namespace sp::fw {
class SoldierBrain;
}

namespace sp::game {

class CharacterDamage;

class LocationDamage : public Component, public fw::Damageable {
    SP_COMPONENT(LocationDamage)
public:
    static Ref<LocationDamage> instance;
    // Head shots of the running mission; the completion reward pays for them.
    static int HeadShotCounter;

    // A player's killing shot on a head part counts only from nearer than this, and never a blast.
    static constexpr float kHeadShotRange = 15.0f;
    static constexpr float kHeadShotPanelTime = 1.5f;

    Ref<fw::SoldierBrain> AIComponent;
    float damageMultiplier = 1.0f;
    float damageForce = 2.75f;
    // The head-shot sound; set on head parts only, which is what makes a part a head.
    std::string headShot;
    Ref<AudioSource> HeadShot;
    bool headShotState = false;
    Ref<Object> HeadShotPanel;

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos, Object* attacker,
                     bool isPlayer, bool isExplosion);
    void HeadShotPanelFalse() { headShotState = false; }
    // What a part does as its soldier comes into the scene, built or stood up again.
    void begin_life();

    fw::HitOrder hit_order() const override { return fw::HitOrder::Location; }
    void TakeHit(const fw::Hit& hit) override;

    static void register_operations(OperationTable& t) { SP_OP(t, LocationDamage, HeadShotPanelFalse); }

    void on_create() override;
    void on_enable() override;
    void on_contact(const Contact& contact) override;

private:
    CharacterDamage* health() const;
    Ref<RigidBody> thisRigidBody;
};

}  // namespace sp::game
