// A campaign soldier's pose: the stride follows how fast it really moves, the gun comes up to
// aim with the hands on it, a shot kicks, a hit jolts, the limbs (its hit zones) move headless
// and the same way every run, and the ragdoll starts from the last pose.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "framework/animator.h"
#include "framework/soldier_pose.h"
#include "engine/graphics/mesh_renderer.h"
#include "tests/combat/combat_fixture.h"

namespace sp::game::testing {
namespace {

using SoldierPoseTest = CombatTest;

// How far a limb hangs away from straight down, in degrees.
float swing_degrees(const Object& limb) {
    glm::vec3 along = limb.local_rotation() * glm::vec3(0, -1, 0);
    return glm::degrees(std::acos(std::clamp(-along.y, -1.0f, 1.0f)));
}

struct Walked {
    float widest_stride = 0.0f;  // the larger leg swing seen, degrees
    float phase_travel = 0.0f;
    bool legs_opposed = true;  // whenever the legs swing, they swing opposite ways
};

// Carries the soldier along +Z at `speed` for `seconds`, as its agent would.
Walked walk(CombatScene& s, CharacterDamage& cd, float speed, float seconds) {
    Object& slot = cd.object();
    auto* pose = slot.get<fw::SoldierPose>();
    Object& left = *slot.find_child("LegL");
    Object& right = *slot.find_child("LegR");
    Walked out;
    float last_phase = pose->stride_phase();
    int frames = static_cast<int>(seconds / s.w.dt);
    for (int i = 0; i < frames; ++i) {
        slot.set_position(slot.position() + glm::vec3(0, 0, speed * s.w.dt));
        s.w.frames(1);
        float dl = (left.local_rotation() * glm::vec3(0, -1, 0)).z;
        float dr = (right.local_rotation() * glm::vec3(0, -1, 0)).z;
        if (std::abs(dl) > 0.05f && dl * dr > 0.0f) out.legs_opposed = false;
        out.widest_stride = std::max({out.widest_stride, swing_degrees(left), swing_degrees(right)});
        float p = pose->stride_phase();
        out.phase_travel += std::fmod(p - last_phase + 6.2831853f, 6.2831853f);
        last_phase = p;
    }
    return out;
}

TEST_F(SoldierPoseTest, TheStrideFollowsTheGroundCoveredWalkingLongerAndRunningWider) {
    floor();
    player({0, 0.9f, -30});
    CharacterDamage& cd = soldier("Walker", {0, 0, 0});
    w.frames(2);
    Walked still = walk(*this, cd, 0.0f, 1.0f);
    Walked strolling = walk(*this, cd, 1.2f, 2.0f);
    Walked walking = walk(*this, cd, 1.8f, 2.0f);
    Walked running = walk(*this, cd, 4.2f, 2.0f);
    EXPECT_LT(still.widest_stride, 4.0f) << "no stride on the spot";
    EXPECT_GT(walking.widest_stride, 15.0f);
    EXPECT_GT(running.widest_stride, walking.widest_stride + 5.0f);
    EXPECT_TRUE(walking.legs_opposed);
    EXPECT_TRUE(running.legs_opposed);
    // Steps per metre: a run takes longer strides, so fewer cycles per metre than a walk.
    float walk_cycles_per_m = walking.phase_travel / 6.2831853f / (1.8f * 2.0f);
    float run_cycles_per_m = running.phase_travel / 6.2831853f / (4.2f * 2.0f);
    EXPECT_GT(walk_cycles_per_m, 0.5f);
    // At a walk the steps cover the same ground at any pace: the feet never slide.
    float stroll_cycles_per_m = strolling.phase_travel / 6.2831853f / (1.2f * 2.0f);
    EXPECT_NEAR(stroll_cycles_per_m, walk_cycles_per_m, 0.1f * walk_cycles_per_m);
    EXPECT_LT(run_cycles_per_m, walk_cycles_per_m * 0.9f);
    // Standing still again, the legs come back under the body.
    walk(*this, cd, 0.0f, 1.0f);
    EXPECT_LT(swing_degrees(*cd.object().find_child("LegL")), 4.0f);
}

TEST_F(SoldierPoseTest, AimingBringsTheGunToTheShoulderWithBothHandsOnIt) {
    floor();
    player({0, 0.9f, -30});
    CharacterDamage& cd = soldier("Aimer", {0, 0, 0});
    w.frames(2);
    Object& slot = cd.object();
    Object& gun = *slot.find_child("Rifle");
    fw::Animator& anim = *cd.AIComponent->animator;
    cd.AIComponent->set_enabled(false);  // the test says what the soldier does

    // The hand hangs at the end of the forearm piece, below the elbow.
    auto hand = [&](const char* elbow) { return slot.find_child(elbow)->transform_point({0.0f, -0.31f, 0.0f}); };
    auto check_hands = [&](const char* when) {
        // The right hand at the grip, the left under the fore end, whatever the gun's height.
        EXPECT_LT(glm::distance(hand("ElbowR"), gun.position()), 0.12f) << when;
        glm::vec3 fore = gun.position() + gun.rotation() * glm::vec3(0, 0, 0.26f);
        EXPECT_LT(glm::distance(hand("ElbowL"), fore), 0.12f) << when;
    };
    anim.SetInteger("AnimState", 0);
    w.seconds(1.0f);
    float low = gun.position().y;
    check_hands("at the ready");
    anim.SetInteger("AnimState", 3);
    w.seconds(1.0f);
    float up = gun.position().y;
    check_hands("aiming");
    EXPECT_GT(up - low, 0.08f);
    EXPECT_GT(slot.find_child("Head")->position().y - up, 0.1f) << "below the eyes, not through the head";
    // The gun points where the soldier faces.
    EXPECT_GT(glm::dot(gun.forward(), slot.forward()), 0.95f);
    // The flash stays at the end of the barrel as the gun moves.
    Object& flash = *slot.find_child("MuzzleFlash");
    EXPECT_GT(glm::dot(flash.position() - gun.position(), gun.forward()), 0.3f);
}

TEST_F(SoldierPoseTest, EachShotKicksTheGunBackAndAHitJoltsTheBody) {
    floor();
    player({0, 0.9f, -30});
    CharacterDamage& cd = soldier("Shooter", {0, 0, 0});
    w.frames(2);
    Object& slot = cd.object();
    auto* pose = slot.get<fw::SoldierPose>();
    MeshRenderer& flash = *slot.get<NPCAttack>()->muzzleFlash;
    cd.AIComponent->set_enabled(false);
    cd.AIComponent->animator->SetInteger("AnimState", 3);
    w.seconds(1.0f);
    Object& gun = *slot.find_child("Rifle");
    glm::vec3 steady = gun.local_position();

    // Three shots: the gun's flash, lit for a moment after each, is the pose's cue.
    NPCAttack& shooter = *slot.get<NPCAttack>();
    for (int shot = 0; shot < 3; ++shot) {
        shooter.Fire();
        w.frames(2);
        EXPECT_GT(pose->recoil(), 0.5f);
        EXPECT_GT(glm::dot(steady - gun.local_position(), gun.local_rotation() * glm::vec3(0, 0, 1)), 0.03f)
            << "kicked back along the barrel";
        w.frames(10);
        EXPECT_FALSE(flash.visible);
    }
    EXPECT_EQ(pose->shots_seen(), 3);
    w.seconds(0.5f);
    EXPECT_LT(glm::distance(gun.local_position(), steady), 0.01f) << "settles back on aim";

    glm::quat chest = slot.find_child("Chest")->local_rotation();
    cd.ApplyDamage(10, {0, 0, 1}, {0, 1.6f, -30}, nullptr, true, false, nullptr, 0);
    w.frames(3);
    EXPECT_GT(pose->flinch(), 0.5f);
    EXPECT_FALSE(cd.AIComponent->animator->IsTriggerSet("Hitted")) << "the pose took the hit";
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(chest) * slot.find_child("Chest")->local_rotation())), 8.0f);
    w.seconds(1.0f);
    EXPECT_EQ(pose->flinch(), 0.0f);
}

TEST_F(SoldierPoseTest, TheRagdollFallsFromTheStrideItWasKilledIn) {
    floor();
    player({0, 0.9f, -30});
    mission();
    CharacterDamage& cd = soldier("Runner", {0, 0, 0});
    soldier("Other", {10, 0, 0});
    w.frames(2);
    Object& slot = cd.object();
    // Run until the left leg is well forward.
    Object& leg = *slot.find_child("LegL");
    for (int i = 0; i < 300 && (leg.local_rotation() * glm::vec3(0, -1, 0)).z < 0.3f; ++i) {
        slot.set_position(slot.position() + glm::vec3(0, 0, 4.2f * w.dt));
        w.frames(1);
    }
    ASSERT_GT((leg.local_rotation() * glm::vec3(0, -1, 0)).z, 0.3f);
    glm::vec3 posed = leg.position();
    RigidBody& chest = *slot.find_child("Chest")->get<RigidBody>();
    cd.ApplyDamage(200, {0, 0, 1}, {0, 1.6f, -30}, nullptr, true, false, &chest, 0.0f);
    w.frames(1);
    ASSERT_TRUE(cd.ragdollActive);
    EXPECT_FALSE(leg.get<RigidBody>()->is_kinematic());
    EXPECT_LT(glm::distance(leg.position(), posed), 0.1f) << "the fall starts where the leg was";
}

// The pose moves the hit zones, so two runs of the same steps must leave them in the same place.
TEST(SoldierPose, TwoRunsOfTheSameStepsPoseTheBodyAlike) {
    auto run = [] {
        CombatScene s;
        s.floor();
        s.player({0, 0.9f, -30});
        CharacterDamage& cd = s.soldier("Walker", {0, 0, 0});
        s.w.frames(2);
        walk(s, cd, 2.6f, 1.3f);
        std::vector<float> out;
        for (const char* name : {"Chest", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
            glm::vec3 p = cd.object().find_child(name)->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    std::vector<float> a = run(), b = run();
    EXPECT_EQ(a, b);
}

// Every limb's local place and turn, as bits (so -0 and +0 differ).
std::vector<std::uint32_t> limb_bits(Object& slot) {
    std::vector<std::uint32_t> out;
    for (const char* name : {"Chest", "Head", "ArmL", "ArmR", "LegL", "LegR", "ElbowL", "ElbowR", "KneeL", "KneeR",
                             "Rifle", "MuzzleFlash"}) {
        Object* bone = slot.find_child(name);
        EXPECT_NE(bone, nullptr) << name;
        if (!bone) continue;
        glm::vec3 p = bone->local_position();
        glm::quat r = bone->local_rotation();
        for (float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) {
            std::uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            out.push_back(b);
        }
    }
    return out;
}

// A soldier who lowered his gun and stands still stops posing; what he keeps is exactly what a
// fresh pose gives, and the first thing that changes (aim, a step, a hit, a shot) poses him again.
TEST(SoldierPose, AStillSoldierKeepsExactlyAFreshPoseUntilSomethingChanges) {
    struct Change {
        const char* name;
        std::function<void(CharacterDamage&)> make;
    };
    const Change changes[] = {
        {"aims", [](CharacterDamage& cd) { cd.AIComponent->animator->SetInteger("AnimState", 3); }},
        {"steps", [](CharacterDamage& cd) { cd.object().set_position(cd.object().position() + glm::vec3(0, 0, 0.01f)); }},
        {"is hit", [](CharacterDamage& cd) { cd.ApplyDamage(10, {0, 0, 1}, {0, 1.6f, -30}, nullptr, true, false, nullptr, 0); }},
        {"shoots", [](CharacterDamage& cd) { cd.object().get<NPCAttack>()->Fire(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        CombatScene s;
        s.floor();
        s.player({0, 0.9f, -30});
        CharacterDamage& cd = s.soldier("Sentry", {0, 0, 0});
        s.w.frames(2);
        Object& slot = cd.object();
        auto* pose = slot.get<fw::SoldierPose>();
        cd.AIComponent->set_enabled(false);
        // Aiming, then the gun lowered: the aim eases away over the next seconds.
        cd.AIComponent->animator->SetInteger("AnimState", 3);
        s.w.seconds(1.0f);
        cd.AIComponent->animator->SetInteger("AnimState", 0);
        s.w.seconds(4.0f);

        int made = pose->poses_made();
        s.w.frames(30);
        ASSERT_EQ(pose->poses_made(), made) << "standing still re-posed him";
        std::vector<std::uint32_t> kept = limb_bits(slot);
        pose->repose();
        EXPECT_EQ(limb_bits(slot), kept) << "the kept pose is not the one posing gives";

        made = pose->poses_made();
        change.make(cd);
        s.w.frames(1);
        EXPECT_EQ(pose->poses_made(), made + 1) << "the first change did not re-pose him";
        EXPECT_NE(limb_bits(slot), kept);
    }
}

}  // namespace
}  // namespace sp::game::testing
