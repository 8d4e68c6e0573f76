#pragma once
// Poses a jointed soldier every frame from its animator: legs stride in step with how fast the
// body really moves (walk blending into run), the gun rides low while moving and comes up to the
// shoulder to aim, kicks with each shot, and the body flinches at a hit. The limbs are the hit
// zones, so this runs headless too; once the animator is disabled the pose is left as it was and
// the ragdoll takes over from it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class MeshRenderer;
}

namespace sp::fw {

class Animator;

// The bones a pose moves, all children of the soldier's root except the bends.
struct SoldierRig {
    Ref<Object> chest, head, armL, armR, legL, legR;
    Ref<Object> elbowL, elbowR, kneeL, kneeR;  // children of the arms and legs (looks only)
    Ref<Object> gun, flash;                     // the held gun and its muzzle flash
    glm::vec3 muzzle{0.0f, 0.0f, 0.6f};         // the flash's place on the gun
};

class SoldierPose : public Component {
    SP_COMPONENT(SoldierPose)
public:
    // Bone lengths of the body this poses (metres), and where the joints sit at rest.
    static constexpr float kUpperArm = 0.3f;
    static constexpr float kForearm = 0.3f;
    static constexpr float kLeg = 0.84f;
    static constexpr float kWaistHeight = 0.95f;
    static constexpr float kHipHeight = 0.86f;
    static constexpr float kHipWidth = 0.12f;
    static constexpr float kShoulderWidth = 0.28f;
    static constexpr float kShoulderAboveWaist = 0.5f;
    static constexpr float kChestAboveWaist = 0.22f;
    static constexpr float kHeadAboveWaist = 0.67f;
    static constexpr float kNeckBelowHead = 0.07f;

    SoldierRig rig;
    Ref<Animator> animator;
    Ref<MeshRenderer> flashLook;  // lit for a moment after each shot: the recoil's cue
    float walkSpeed = 1.8f;
    float runSpeed = 4.2f;

    // What the last pose was made of, for tests and snapshots.
    float speed() const { return speed_; }
    float stride_phase() const { return phase_; }
    float aim_weight() const { return aim_; }
    float recoil() const { return recoil_; }
    float flinch() const { return flinch_; }
    int shots_seen() const { return shots_; }
    // How many frames moved the limbs; a soldier standing still keeps his last pose instead.
    int poses_made() const { return poses_; }

    // Forgets the motion so far (a body stood up again somewhere else starts from rest).
    void restart();
    // Poses the limbs again from the motion so far: where a soldier standing still keeps them.
    void repose();

    void on_start() override;
    void on_late_frame() override;

private:
    void pose();
    void place(Object* bone, const glm::vec3& pivot, const glm::quat& rotation, const glm::vec3& pivot_to_centre);

    glm::vec3 last_feet_{0.0f};
    bool has_last_ = false;
    bool flash_was_lit_ = false;
    float speed_ = 0.0f;
    float phase_ = 0.0f;
    float gait_ = 0.0f;  // 0 standing, 1 full stride
    float aim_ = 0.0f;
    float recoil_ = 0.0f;
    float flinch_ = 0.0f;
    float flinch_side_ = 1.0f;
    int shots_ = 0;
    int poses_ = 0;
    // Everything a pose is made from. When a frame's are bit for bit the last pose's, the limbs
    // (and their hit zones' bodies) already stand exactly where posing again would put them.
    struct Inputs {
        float speed, phase, gait, aim, recoil, flinch, flinch_side, walk_speed, run_speed;
        glm::vec3 muzzle;
    };
    Inputs inputs() const;
    bool posed_ = false;
    Inputs posed_from_{};
};

}  // namespace sp::fw
