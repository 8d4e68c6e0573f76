// Enemy gunfire: bursts, aim and spread, damage by layer, the unsorted hit walk, reload cycles
// and the muzzle flash.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/graphics/effects.h"
#include "engine/graphics/mesh_renderer.h"
#include "framework/impact_effects.h"
#include "framework/player_movement.h"
#include "tests/combat/combat_fixture.h"
#include "names/layers.h"

namespace sp::game::testing {
namespace {

// A soldier whose gun is driven by the test: its brain is switched off and holds the target the
// test gives it.
struct GunfireTest : CombatTest {
    // These stay null until setup has run, and they point into objects that belong to the scene's
    // world.
    CharacterDamage* shooter = nullptr;
    NPCAttack* gun = nullptr;
    fw::SoldierBrain* brain = nullptr;

    // Call this first in a test. The player is turned by 180 degrees, and the shooter's brain is
    // switched off before the gun is touched, so shots come from the test's own calls alone.
    void setup(const glm::vec3& shooter_feet = {0, 0, 0}, const glm::vec3& player_centre = {0, 0.9f, 20}) {
        floor();
        player(player_centre, 180.0f);
        shooter = &soldier("Shooter", shooter_feet);
        w.frames(1);
        brain = shooter->AIComponent.get();
        brain->set_enabled(false);
        gun = dynamic_cast<NPCAttack*>(brain->gun.get());
        ASSERT_NE(gun, nullptr);
        // The defaults of the gun itself.
        gun->burstShots = 0;
        // Fixed values replace whatever the soldier was equipped with, so the numbers expected by
        // the tests do not depend on the loadout.
        gun->randomShots = 0;
        gun->damage = 10.0f;
        gun->fireRate = 0.097f;
        gun->inaccuracy = 0.5f;
        aim_at_player();
    }
    // The position is copied, not followed: after moving the player, call this again. The target's
    // brain is cleared because the player is not a soldier with one.
    void aim_at_player() {
        brain->target = &player_->object();
        brain->targetBrain.reset();
        brain->lastSeenTargetPos = player_->object().position();
        brain->targetEyeHeight = 0.45f;
    }
    // Counts from the last full clip: with 50 per clip and 47 left it gives 3. A reload brings it
    // back down, so compare values only across a stretch without one.
    int shots() const { return gun->bulletsPerClip - gun->GetBulletsLeft(); }
};

// 20 frames are a third of a second, over three times the 0.097 s fire rate, so an unwanted second
// shot would have time to show.
TEST_F(GunfireTest, EachCallOfTheBrainFiresOneShotWithTheDefaultBurst) {
    setup();
    gun->Fire();
    w.frames(20);
    EXPECT_EQ(shots(), 1);
    gun->Fire();
    w.frames(20);
    EXPECT_EQ(shots(), 2);
}

TEST_F(GunfireTest, BurstOfThreePlusUpToOneExtraShot) {
    setup();
    gun->burstShots = 3;
    // The upper bound is exclusive: 2 means 0 or 1 extra shots, hence bursts of 3 or 4.
    gun->randomShots = 2;
    player_->hitPoints = 1e9f;  // it takes the whole test's shots
    gun->bulletsPerClip = 1000;  // and no reload splits a burst
    // Called after the clip size changes so that the loaded rounds match it. 24 bursts of at most
    // 4 use up to 96 rounds, more than a clip of 50 but far below 1000.
    gun->on_enable();
    std::set<int> sizes;
    for (int burst = 0; burst < 24; ++burst) {
        int before = shots();
        gun->Fire();
        // One second is ample for four shots 0.097 s apart, so a burst is over before the next is
        // counted.
        w.frames(60);
        sizes.insert(shots() - before);
    }
    // Both sizes must turn up. If they are equally likely, 24 bursts miss one of them about once
    // in eight million runs.
    EXPECT_EQ(sizes, (std::set<int>{3, 4}));
}

TEST_F(GunfireTest, WithinPointBlankTheShotGoesExactlyToTheLastSeenPoint) {
    setup({0, 0, 0}, {0, 0.9f, 40});
    // The two distances lie on either side of the point-blank limit, and the nearer branch
    // includes the limit itself.
    for (float d : {2.5f, 2.6f}) {
        SCOPED_TRACE(d);
        glm::vec3 p = shooter->object().position() + glm::vec3(0, 0, d);
        brain->lastSeenTargetPos = p;
        gun->FireOneShot();
        if (d <= NPCAttack::kPointBlank) {
            EXPECT_EQ(gun->target_pos(), p);
        } else {
            // Beyond the limit the aim is raised by the eye height and then scattered. Taking off
            // the raise leaves the scatter, which must not be zero.
            glm::vec3 off = gun->target_pos() - (p + glm::vec3(0, brain->targetEyeHeight, 0));
            EXPECT_GT(glm::length(off), 0.0f);
            // The bound holds for each axis, not for the length: at 0.5 per axis the offset can be
            // as long as 0.87.
            for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(off[i]), gun->inaccuracy + 1e-5f);
        }
    }
}

TEST_F(GunfireTest, AimAtTheStandingPlayerIsRaisedButNotAtACrouchingOne) {
    setup();
    // A raise of 1.0 is larger than the 0.5 scatter. Standing offsets then lie between 0.5 and 1.5
    // and crouched ones between -0.5 and 0.5, so the two ranges meet only at their edge.
    brain->targetEyeHeight = 1.0f;
    const glm::vec3 p = brain->lastSeenTargetPos;
    float standing_max = -1e9f, crouched_max = -1e9f;
    for (int i = 0; i < 30; ++i) {
        gun->FireOneShot();
        standing_max = std::max(standing_max, gun->target_pos().y - p.y);
    }
    player_->movement->SetCrouched(true);
    for (int i = 0; i < 30; ++i) {
        gun->FireOneShot();
        crouched_max = std::max(crouched_max, gun->target_pos().y - p.y);
    }
    EXPECT_GT(standing_max, 0.5f);
    EXPECT_LE(crouched_max, gun->inaccuracy + 1e-5f);
}

TEST_F(GunfireTest, ShotsOnThePlayerDealTenToTwentyWithoutAnImpactMark) {
    setup({0, 0, 0}, {0, 0.9f, 6});
    // Without scatter each shot goes to the same point, so the damage is the one thing left to
    // vary.
    gun->inaccuracy = 0.0f;
    fw::ImpactEffects* impacts = fw::ImpactEffects::for_player(*w, player_);
    ASSERT_NE(impacts, nullptr);
    int marks = impacts->impactsDrawn;
    std::vector<float> dealt;
    for (int i = 0; i < 20; ++i) {
        float before = player_->hitPoints;
        gun->FireOneShot();
        ASSERT_TRUE(gun->hit_object());
        ASSERT_TRUE(on_layer(*gun->last_struck(), Layer::Player) || on_layer(*gun->last_struck(), Layer::PlayerLean));
        dealt.push_back(before - player_->hitPoints);
        // Health is restored after each shot, so the player outlives twenty hits that could add up
        // to 400.
        player_->hitPoints = 100.0f;
    }
    for (float d : dealt) {
        EXPECT_GE(d, 10.0f);
        EXPECT_LE(d, 20.0f);
    }
    // A spread above 1 shows that the damage is rolled for each shot and is not a constant inside
    // the range.
    EXPECT_GT(*std::max_element(dealt.begin(), dealt.end()) - *std::min_element(dealt.begin(), dealt.end()), 1.0f);
    EXPECT_EQ(impacts->impactsDrawn, marks);

    // A wall takes the mark, and a loose body the push.
    Object& crate = box("Crate", {0, 1.6f, 3}, {1, 1, 1});
    // The crate reaches from 2.5 to 3.5 m out and from 1.1 to 2.1 m up, across the line from the
    // shooter's eye to the player 6 m away.
    RigidBody& body = crate.add<RigidBody>(2.0f);
    w.frames(1);
    gun->FireOneShot();
    ASSERT_EQ(gun->last_struck(), &crate);
    EXPECT_EQ(impacts->impactsDrawn, marks + 1);
    // The frames let physics turn the push into speed. The step length cancels out over a single
    // step, so the speed is force / 100 / mass.
    w.frames(2);
    // force / (step × 100) for one step on 2 kg: 0.1 m/s.
    EXPECT_NEAR(body.velocity().z, 0.1f, 0.02f);
}

// A round that passes the point it was aimed at flies on: where it lands on the sand or a wall it
// raises the tinted puff a player's round would, and it hurts nothing there.
TEST_F(GunfireTest, AMissedRoundRaisesDustWhereItLandsAndHurtsNothing) {
    setup({0, 0, 0}, {30, 0.9f, 30});
    w->find("Floor")->add<MeshRenderer>().set(MeshKind::Box, Color::hex(0xc8b48a));
    box("Wall", {0, 2, 25}, {10, 3, 0.5f});  // from 0.5 m to 3.5 m up
    w.frames(1);
    // With no scatter and no raise the shot passes exactly through the aim point, which lets the
    // landings be worked out by hand.
    gun->inaccuracy = 0.0f;
    brain->targetEyeHeight = 0.0f;
    fw::ImpactEffects* impacts = fw::ImpactEffects::for_player(*w, player_);
    ASSERT_NE(impacts, nullptr);
    struct Case {
        const char* name;
        glm::vec3 aim;  // 10 m out; the shooter's eye is 1.6 m up
        bool puff;
        glm::vec3 landing;  // where the puff sits, lifted off what was struck
    };
    // From an eye at 1.6 m, the first shot drops 1.1 m per 10 m and meets the floor at 14.5 m. The
    // second stays level and meets the wall's face at 24.75 m. The third climbs 0.9 m per 10 m and
    // is about 3.8 m up at the wall, above its 3.5 m top.
    const Case cases[] = {
        {"down past the aim into the sand", {0, 0.5f, 10}, true, {0, 0.23f, 14.5f}},
        {"level past the aim into the wall", {0, 1.6f, 10}, true, {0, 1.6f, 24.6f}},
        {"up past the aim over the wall", {0, 2.5f, 10}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brain->lastSeenTargetPos = c.aim;
        int before = impacts->impactsDrawn;
        float health = player_->hitPoints;
        gun->FireOneShot();
        // A landing beyond the aim point still leaves both of these unset; the puff is the one
        // trace of it.
        EXPECT_FALSE(gun->hit_object());
        EXPECT_EQ(gun->last_struck(), nullptr);
        EXPECT_EQ(player_->hitPoints, health);
        ASSERT_EQ(impacts->impactsDrawn, before + (c.puff ? 1 : 0));
        if (!c.puff) continue;
        // The puff just raised is taken from the end of the list, which is why the count is
        // asserted first.
        const Effect& puff = Effects::of(*w).active().back();
        ASSERT_EQ(puff.kind, EffectKind::ImpactPuff);
        EXPECT_NEAR(glm::distance(puff.position, c.landing), 0.0f, 0.1f);
    }
    // Sand kicks up darker than it lies, as under the player's rounds.
    const Effect* sand_puff = nullptr;
    // No frame has run since the first case, so its sand puff is still in the list, ahead of the
    // one from the wall.
    for (const Effect& e : Effects::of(*w).active())
        if (e.kind == EffectKind::ImpactPuff && !sand_puff) sand_puff = &e;
    ASSERT_NE(sand_puff, nullptr);
    // Red comes to about 0.565 and blue to about 0.336. They are scaled by different factors, so
    // checking one would not cover the other.
    EXPECT_NEAR(sand_puff->tint.r, 0xc8 / 255.0f * 0.72f, 1e-3f);
    EXPECT_NEAR(sand_puff->tint.b, 0x8a / 255.0f * 0.62f, 1e-3f);
}

TEST_F(GunfireTest, ShotOnAnotherSoldiersHitZoneIsNotScaled) {
    setup({0, 0, 0}, {30, 0.9f, 30});
    CharacterDamage& foe = soldier("Foe", {0, 0, 5}, 200, false, 3);
    w.frames(1);
    // A multiplier this large would make scaling obvious: a 10 point shot would take 25. The check
    // below expects exactly the damage the gun rolled.
    part(foe, "Chest").damageMultiplier = 2.5f;
    brain->target = &foe.object();
    brain->targetBrain = foe.AIComponent.get();
    brain->lastSeenTargetPos = part(foe, "Chest").object().position();
    gun->inaccuracy = 0.0f;
    gun->FireOneShot();
    ASSERT_EQ(gun->last_struck(), &part(foe, "Chest").object());
    EXPECT_NEAR(foe.hitPoints, 200.0f - gun->damage_amt(), 1e-3f);
}

TEST_F(GunfireTest, HitWalkTakesTheFirstReportedHitThatIsNotTheShooter) {
    setup();
    Object& own_head = *shooter->object().find_child("Head");
    Object& far = w->create("Far");
    Object& near = w->create("Near");
    // The list is out of order on purpose: the shooter's own head is nearest, and Far at 30 m
    // stands before Near at 2 m. Far must win, so list order counts and distance does not.
    std::vector<RaycastHit> hits(3);
    hits[0].object = &own_head;
    hits[0].distance = 0.1f;
    hits[1].object = &far;
    hits[1].distance = 30.0f;
    hits[2].object = &near;
    hits[2].distance = 2.0f;
    const RaycastHit* taken = NPCAttack::first_foreign_hit(hits, shooter->object());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->object, &far);
    // This leaves just the shooter's own head, and the walk must then report no hit.
    hits.resize(1);
    EXPECT_EQ(NPCAttack::first_foreign_hit(hits, shooter->object()), nullptr);
}

TEST_F(GunfireTest, ReloadsThreeTimesFromTheSpareShotsThenKeepsFiring) {
    setup();
    // Shoot at a wall, so the player survives the test.
    box("Wall", {0, 1.5f, 8}, {10, 3, 1});
    brain->lastSeenTargetPos = {0, 1.5f, 8};
    std::vector<double> shot_times;
    // 40 s at 60 frames per second is enough for four clips of 50, three reloads and a good
    // stretch of firing after them.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        int before = shots();
        gun->Fire();  // the brain asking every frame
        // The count is compared straight after the call, before the frame runs, so a reload during
        // a frame is not taken for a shot.
        if (shots() != before) shot_times.push_back(w->time().time);
        w.frames(1);
    }
    ASSERT_GT(shot_times.size(), 250u);
    int pauses = 0;
    for (std::size_t i = 1; i < shot_times.size(); ++i) {
        double gap = shot_times[i] - shot_times[i - 1];
        EXPECT_GE(gap, 0.097 - 1e-6);
        if (gap >= 1.75) {
            ++pauses;
            // Index i is the first shot after the pause and equals the number fired before it: 50,
            // 100 and 150.
            EXPECT_EQ(i % 50, 0u);  // after every full clip
        }
    }
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(gun->ammo, 0);
    // The count keeps falling below zero once the spare rounds are gone. Four clips hold 200, so
    // the more than 250 shots required above leave it under -50.
    EXPECT_LT(gun->GetBulletsLeft(), 0);
}

TEST_F(GunfireTest, MuzzleFlashShowsForAThirdOfTheFireRate) {
    setup();
    gun->fireRate = 0.3f;  // a third of it is six frames
    MeshRenderer& flash = *gun->muzzleFlash;
    double fired = w->time().time;
    gun->Fire();
    std::vector<bool> lit;
    // Twelve frames is twice the expected time. A flash that never goes out leaves the last entry
    // true and fails below.
    for (int i = 0; i < 12; ++i) {
        w.frames(1);
        lit.push_back(flash.visible);
        if (!flash.visible) {
            // The flash may not go out before 0.099 s, which is just under six frames.
            EXPECT_GE(w->time().time - fired, 0.3 * 0.33 - 1e-6);
            break;
        }
    }
    EXPECT_TRUE(lit.front());
    EXPECT_FALSE(lit.back());
    EXPECT_GE(lit.size(), 5u);
}

}  // namespace
}  // namespace sp::game::testing
