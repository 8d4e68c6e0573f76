#pragma once
// A soldier's gun. The brain opens fire by calling Fire; from then on the gun keeps its burst
// going, aims each shot at the target's last seen position with a random spread, traces it
// through the scene, pushes what it strikes, deals randomised damage to the player, soldiers and
// props, flashes the muzzle and reloads.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_types.h"
#include "framework/gunfire.h"

namespace sp {
class AudioSource;
class MeshRenderer;
class PhysicsWorld;
}  // namespace sp

namespace sp::fw {
class SoldierBrain;
class ImpactEffects;
class PlayerMovement;
}  // namespace sp::fw

namespace sp::game {

class NPCAttack : public Component, public fw::Gunfire {
    SP_COMPONENT(NPCAttack)
public:
    // Within this distance of the aim point a shot goes exactly there.
    static constexpr float kPointBlank = 2.5f;

    // The shot's hit list has room for what a shot through a crowd meets, so firing never grows it.
    NPCAttack() { hits.reserve(kHitsRoom); }

    Ref<fw::SoldierBrain> AIComponent;
    float range = 100.0f;  // kept for the scene's sake; the trace ends at the aim point
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20.0f;
    float damage = 10.0f;
    bool isMeleeAttack = false;
    int bulletsPerClip = 50;
    int ammo = 150;
    float reloadTime = 1.75f;
    Ref<MeshRenderer> muzzleFlash;
    std::string firesnd;
    float fireFxRandPitch = 0.86f;

    // The hit a shot takes: the first in the physics' own (unsorted) order that is not part of
    // the shooter, near or far. Null when there is none.
    static const RaycastHit* first_foreign_hit(const std::vector<RaycastHit>& hits, const Object& shooter);

    void Fire() override;
    void FireOneShot();
    Routine Reload();
    int GetBulletsLeft() const { return bulletsLeft; }

    // State of the last shot and of the burst, for the scene and its tests.
    glm::vec3 target_pos() const { return targetPos; }
    glm::vec3 target_dir() const { return targetDir; }
    float damage_amt() const { return damageAmt; }
    bool hit_object() const { return hitObject; }
    const std::vector<RaycastHit>& last_hits() const { return hits; }
    Object* last_struck() const { return struck_.get(); }
    bool is_reloading() const { return reloading; }
    bool is_done_shooting() const { return doneShooting; }
    int shots_fired() const { return shotsFired; }
    int extra_shots() const { return randShotsAmt; }

    static void register_operations(OperationTable& t) {
        SP_OP(t, NPCAttack, Fire);
        SP_OP(t, NPCAttack, FireOneShot);
    }

    // No shot, burst or reload under way, as the gun was built.
    void Reset();

    void on_create() override;
    void on_enable() override;
    void on_frame() override;
    void on_late_frame() override;

private:
    int builtAmmo_ = 0;
    bool keeps_target() const;
    glm::vec3 aim_point();
    void strike(const RaycastHit& hit);
    void show_miss(PhysicsWorld* physics);
    double now() const;

    Ref<fw::ImpactEffects> impacts;
    Ref<fw::PlayerMovement> FPSWalker;
    Ref<Object> playerObj;
    glm::vec3 targetPos{0.0f};
    float damageAmt = 0.0f;
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    bool shooting = false;
    bool reloading = false;
    bool mFlashState = false;
    glm::vec3 rayOrigin{0.0f};
    glm::vec3 targetDir{0.0f};
    static constexpr std::size_t kHitsRoom = 64;
    std::vector<RaycastHit> hits;
    bool hitObject = false;
    Ref<Object> muzzleFlashTransform;
    Ref<AudioSource> aSource;
    int bulletsLeft = 0;
    double shootStartTime = 0.0;
    Ref<Object> struck_;
};

}  // namespace sp::game
