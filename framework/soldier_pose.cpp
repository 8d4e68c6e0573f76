#include "framework/soldier_pose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "framework/animator.h"

namespace sp::fw {

namespace {

constexpr float kTau = 6.2831853f;
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kAimTwist = 12.0f;  // degrees the torso turns, left shoulder forward, to aim
constexpr float kForeEnd = 0.26f;   // where the left hand holds the gun, ahead of the grip

// Approaches `target` at a rate that does not depend on the frame length, and arrives once within
// a hundred-thousandth of it: a tail that only shrank would re-pose a standing soldier every frame
// for seconds, moving nothing anyone could see or hit.
constexpr float kArrived = 1e-5f;
float ease(float value, float target, float rate, float dt) {
    float next = target + (value - target) * std::exp(-rate * dt);
    return std::abs(next - target) < kArrived ? target : next;
}

glm::quat about_x(float radians) { return glm::angleAxis(radians, glm::vec3(1, 0, 0)); }
glm::quat about_y(float radians) { return glm::angleAxis(radians, glm::vec3(0, 1, 0)); }
glm::quat about_z(float radians) { return glm::angleAxis(radians, glm::vec3(0, 0, 1)); }

// Two equal-length bones from `root` reaching for `target`, the bend pointing toward `pole`:
// the upper bone's rotation (its local -Y along the bone) and the bend's, in the upper bone's space.
struct Reach {
    glm::quat upper;
    glm::quat bend;
};
Reach reach(const glm::vec3& root, const glm::vec3& target, const glm::vec3& pole, float upper, float lower) {
    glm::vec3 to = target - root;
    float d = std::clamp(glm::length(to), 0.05f, (upper + lower) * 0.999f);
    glm::vec3 dir = glm::length(to) > 1e-5f ? glm::normalize(to) : kDown;
    glm::vec3 side = pole - dir * glm::dot(pole, dir);
    side = glm::length(side) > 1e-5f ? glm::normalize(side) : glm::vec3(0, 0, 1);
    float cos_a = std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    float sin_a = std::sqrt(1.0f - cos_a * cos_a);
    glm::vec3 upper_dir = dir * cos_a + side * sin_a;
    glm::vec3 elbow = root + upper_dir * upper;
    glm::vec3 lower_dir = glm::normalize(root + dir * d - elbow);
    Reach r;
    r.upper = glm::rotation(kDown, upper_dir);
    r.bend = glm::rotation(kDown, glm::inverse(r.upper) * lower_dir);
    return r;
}

}  // namespace

void SoldierPose::restart() {
    has_last_ = false;
    speed_ = gait_ = aim_ = recoil_ = flinch_ = 0.0f;
    phase_ = 0.0f;
    flash_was_lit_ = false;
    posed_ = false;
}

void SoldierPose::on_start() { restart(); }

void SoldierPose::place(Object* bone, const glm::vec3& pivot, const glm::quat& rotation, const glm::vec3& pivot_to_centre) {
    if (!bone) return;
    bone->set_local_pose(pivot + rotation * pivot_to_centre, rotation);
}

void SoldierPose::on_late_frame() {
    Animator* anim = animator.get();
    // A disabled animator hands the body to physics: the limbs stay where the last pose left them.
    if (!anim || !anim->enabled()) return;
    float dt = world().time().delta;
    if (dt <= 0.0f) return;

    // How fast the feet really travel, not what the brain asked for, so the stride never slides.
    glm::vec3 feet = object().position();
    float moved = 0.0f;
    if (has_last_) {
        glm::vec3 step = feet - last_feet_;
        step.y = 0.0f;
        moved = glm::length(step);
        if (moved > 2.0f) moved = 0.0f;  // stood up somewhere else, not a stride
    }
    last_feet_ = feet;
    has_last_ = true;
    speed_ = ease(speed_, moved / dt, 12.0f, dt);

    // Each full cycle (two steps) covers more ground the faster the soldier goes.
    float run = std::clamp((speed_ - walkSpeed) / std::max(0.1f, runSpeed - walkSpeed), 0.0f, 1.0f);
    float cycle = 1.35f + 0.85f * run;
    phase_ = std::fmod(phase_ + speed_ * dt / cycle * kTau, kTau);
    gait_ = ease(gait_, std::clamp(speed_ / std::max(0.1f, walkSpeed), 0.0f, 1.0f), 10.0f, dt);

    int state = anim->GetInteger("AnimState");
    aim_ = ease(aim_, state == 3 ? 1.0f : 0.0f, 9.0f, dt);
    if (anim->ConsumeTrigger("Hitted")) {
        flinch_ = 1.0f;
        flinch_side_ = -flinch_side_;  // alternate, so a burst of hits reads as one jolt after another
    } else {
        flinch_ = std::max(0.0f, flinch_ - dt / 0.4f);
    }
    bool lit = flashLook && flashLook->visible;
    if (lit && !flash_was_lit_) {
        recoil_ = 1.0f;
        ++shots_;
    } else {
        recoil_ = ease(recoil_, 0.0f, 22.0f, dt);
    }
    flash_was_lit_ = lit;
    Inputs now = inputs();
    // Compared as bits: a value that merely rounds close would leave the limbs a hair off a fresh pose.
    if (posed_ && std::memcmp(&now, &posed_from_, sizeof now) == 0) return;
    repose();
}

SoldierPose::Inputs SoldierPose::inputs() const {
    static_assert(sizeof(Inputs) == 12 * sizeof(float), "compared as bytes: no padding");
    return {speed_, phase_, gait_, aim_, recoil_, flinch_, flinch_side_, walkSpeed, runSpeed, rig.muzzle};
}

void SoldierPose::repose() {
    pose();
    ++poses_;
    posed_ = true;
    posed_from_ = inputs();
}

void SoldierPose::pose() {
    const float run = std::clamp((speed_ - walkSpeed) / std::max(0.1f, runSpeed - walkSpeed), 0.0f, 1.0f);
    const float swing = gait_ * glm::radians(24.0f + 14.0f * run) * (1.0f - 0.35f * aim_);
    const float s = std::sin(phase_);
    const float hit = flinch_ * flinch_ * (3.0f - 2.0f * flinch_);  // eased, a sharp jolt that settles

    // Legs swing from the hips; the pelvis drops as a leg leaves the vertical so the feet keep to
    // the ground, and bobs with each step.
    float left = -swing * s, right = swing * s;
    float drop = kLeg * (1.0f - std::cos(std::max(std::abs(left), std::abs(right)))) * 0.6f;
    float bob = gait_ * (0.02f + 0.03f * run) * std::abs(std::cos(phase_));
    float crouch = 0.04f * aim_ + 0.06f * hit;
    float pelvis_y = -drop + bob - crouch;
    auto leg = [&](Object* bone, Object* knee, float side, float angle, float phase) {
        glm::vec3 hip{side * kHipWidth, kHipHeight + pelvis_y, 0.0f};
        glm::quat r = about_x(angle) * about_z(side * 0.03f);
        place(bone, hip, r, {0.0f, -kLeg * 0.5f, 0.0f});
        // The knee folds while the leg swings forward, and a little under the crouch.
        float fold = gait_ * (0.25f + 0.55f * run) * std::max(0.0f, std::cos(phase)) + crouch * 3.0f + 0.04f;
        if (knee) knee->set_local_rotation(about_x(fold));
    };
    leg(rig.legL.get(), rig.kneeL.get(), -1.0f, left, phase_);
    leg(rig.legR.get(), rig.kneeR.get(), 1.0f, right, phase_ + 3.14159265f);

    // The torso leans into a run, counters the stride, squares up to aim, and jolts back at a hit.
    glm::vec3 waist{0.0f, kWaistHeight + pelvis_y, 0.0f};
    float lean = glm::radians(4.0f + 9.0f * run * gait_) + glm::radians(3.0f) * aim_ - glm::radians(5.0f) * recoil_ -
                 glm::radians(18.0f) * hit;
    float twist = -0.5f * swing * s * (1.0f - aim_) + glm::radians(kAimTwist) * aim_ + glm::radians(14.0f) * hit * flinch_side_;
    float roll = glm::radians(6.0f) * hit * flinch_side_;
    glm::quat torso = about_y(twist) * about_x(lean) * about_z(roll);
    place(rig.chest.get(), waist, torso, {0.0f, kChestAboveWaist, 0.0f});
    glm::quat head = torso * about_y(-twist * 0.8f) * about_x(glm::radians(-6.0f) * aim_ - glm::radians(12.0f) * hit);
    place(rig.head.get(), waist + torso * glm::vec3(0.0f, kHeadAboveWaist - kNeckBelowHead, 0.0f), head,
          {0.0f, kNeckBelowHead, 0.0f});

    // The gun: low and across the body on the move, up at the shoulder to aim, kicked back by a shot.
    const glm::vec3 low{0.12f, 0.28f, 0.16f};
    const glm::vec3 up{0.1f, 0.43f, 0.16f};
    glm::vec3 grip = torso * (low + (up - low) * aim_) + waist;
    grip.y += gait_ * 0.015f * std::sin(phase_ * 2.0f);
    float pitch_low = glm::radians(18.0f) * (1.0f - aim_) + glm::radians(8.0f) * run * (1.0f - aim_);
    // Across the body at the ready; square to the soldier's front to aim, the torso's twist undone.
    glm::quat gun = torso * about_y(glm::radians(-25.0f) * (1.0f - aim_) - glm::radians(kAimTwist) * aim_) *
                    about_x(pitch_low - glm::radians(7.0f) * recoil_);
    grip += gun * glm::vec3(0.0f, 0.0f, -0.07f * recoil_);
    if (Object* g = rig.gun.get()) {
        g->set_local_pose(grip, gun);
    }
    if (Object* f = rig.flash.get()) f->set_local_position(grip + gun * rig.muzzle);

    // Hands on the gun: the right at the grip, the left under the fore end; the elbows hang.
    auto arm = [&](Object* bone, Object* elbow, float side, const glm::vec3& hand) {
        glm::vec3 shoulder = waist + torso * glm::vec3(side * kShoulderWidth, kShoulderAboveWaist, 0.0f);
        glm::vec3 pole = torso * glm::vec3(side * 0.7f, -1.0f, -0.3f);
        Reach r = reach(shoulder, hand, pole, kUpperArm, kForearm);
        place(bone, shoulder, r.upper, {0.0f, -(kUpperArm + kForearm) * 0.5f, 0.0f});
        if (elbow) elbow->set_local_rotation(r.bend);
    };
    arm(rig.armR.get(), rig.elbowR.get(), 1.0f, grip + gun * glm::vec3(0.0f, -0.06f, -0.02f));
    arm(rig.armL.get(), rig.elbowL.get(), -1.0f, grip + gun * glm::vec3(0.0f, -0.03f, kForeEnd));
}

}  // namespace sp::fw
