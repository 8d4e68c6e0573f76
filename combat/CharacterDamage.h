#pragma once
// Health, death and kill accounting of a computer-controlled soldier: hit points and the health
// bar, retaliation against whoever hurt it, the ragdoll (or corpse) at death, the push away from
// the attacker, and the mission's class-level enemy and kill counters.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/widgets.h"
#include "framework/hit.h"
#include "names/layers.h"

namespace sp {
class World;
class RigidBody;
}  // namespace sp

namespace sp::fw {
class SoldierBrain;
class BodyRemover;
}  // namespace sp::fw

namespace sp::game {

class BloodSpray;

class CharacterDamage : public Component, public fw::Damageable {
    SP_COMPONENT(CharacterDamage)
public:
    // The most recently created soldier health.
    static Ref<CharacterDamage> Instance;
    // Enemies alive in the current batch, kills counted so far, and the batch's enemy total.
    static int EnemyCount;
    static int EnemyCountForKills;
    static int totalEnemies;

    // Listeners run on every hit that leaves the hit points at or below 0.
    std::vector<UiBinding> onDie;
    Ref<fw::SoldierBrain> AIComponent;
    float hitPoints = 100.0f;
    float attackForce = 2.75f;
    Ref<Object> gunItem;
    std::vector<Ref<Object>> PickItem;  // pickup per player weapon index 0 to 6
    Ref<Object> gunObj;
    glm::vec3 gunItemRotation{0.0f, 180.0f, 180.0f};
    bool ragdollActive = false;
    std::string deadReplacement;  // corpse template
    std::string dieSound;
    bool notParent = false;
    bool removeBody = false;
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;
    float sloMoDeathChance = 0.0f;
    Ref<BloodSpray> Blood;
    Ref<Object> Skull;
    Ref<Object> healthofEnemyBar;
    Ref<Object> healthofEnemyBarBG;

    // Registers one enemy. Touches only class-level state, so targets without a soldier health
    // (and scenes without any) count through it as well.
    static void EnemyCont();
    // Counts one kill: counters, the stored kill total and the HUD kill counter.
    static void Enemykilld(World& world);
    // Gives `dst` the world pose of `src`, and each child of `dst` that of the child of `src` with
    // the same name, all the way down.
    static void CopyTransformsRecurse(const Object& src, Object& dst);

    // One hit. `attacker` may be null; `hitBody` is the struck body part, when a part took it.
    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos, Object* attacker,
                     bool isPlayer, bool isExplosion, RigidBody* hitBody, float bodyForce);
    // Death without a ragdoll: the corpse template takes the soldier's place. Counts no kill.
    void Die();
    // Ragdoll death, with the kill counted.
    void RagDollDie(RigidBody* hitBody, float bodyForce);
    Routine ApplyForce(RigidBody* body, float force);
    void OnDieEnemy();
    // Back to life as the soldier was built: full hit points, no ragdoll, bars hidden, counted
    // among the enemies again. The body's parts and the brain are its caller's.
    void Revive();
    void SkullDest();
    void Victory();

    float initial_hit_points() const { return initialHitPoints; }
    const std::vector<Ref<RigidBody>>& body_parts() const { return bodies; }
    Object* corpse() const { return dead.get(); }

    fw::HitOrder hit_order() const override { return fw::HitOrder::Character; }
    void TakeHit(const fw::Hit& hit) override;

    static void register_operations(OperationTable& t) {
        SP_OP(t, CharacterDamage, Die);
        SP_OP(t, CharacterDamage, OnDieEnemy);
        SP_OP(t, CharacterDamage, SkullDest);
        SP_OP(t, CharacterDamage, Victory);
    }

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_frame() override;

private:
    // What a soldier does as it comes into the scene, built or stood up again.
    void begin_life();
    void retaliate(Object* attacker, bool isPlayer, bool isExplosion);
    // A soldier shot by the player turns on him from any range.
    void alert_to_player();
    // The player as this soldier's brain knows him, and the eye height it aims at.
    Object* player_target(float& eye_height) const;
    bool back_stab() const;
    void push_corpse(Object& corpse);
    void check_victory();
    // The death sound, once for each death: later hits on the body and the corpse swap stay quiet.
    void sound_death();

    Ref<fw::BodyRemover> bodyRemover;
    float initialHitPoints = 100.0f;
    Ref<Object> gunInst;
    std::vector<Ref<RigidBody>> bodies;
    bool ragdollState = false;
    Ref<Object> dead;
    glm::vec3 attackerPos2{0.0f};
    glm::vec3 attackDir2{0.0f};
    bool explosionCheck = false;
    bool deathSounded_ = false;
    LayerMask raymask = mask_of(Layer::Soldiers);
};

}  // namespace sp::game
