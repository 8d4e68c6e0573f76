// The fighter jet's passes, turn-back, dive and pull-up, its missile routine, and the missile's
// hit test and warhead.

#include <cmath>

#include "aircraft/F16Behaviour.h"
#include "aircraft/strike.h"
#include "framework/object_pool.h"
#include "tests/aircraft/aircraft_fixture.h"
#include "tests/support/scoped_template.h"

namespace sp::game::testing {
namespace {

// Set target before calling jet(): the helper copies the player into playerPos only when target is
// non-null at that moment, so a player created later is not wired to jets that already exist.
struct JetTest : AircraftTest {
    fw::PlayerController* target = nullptr;

    F16Behaviour& jet(glm::vec3 at, glm::vec3 euler = {}) {
        Object& j = w->create("Jet");
        j.set_position(at);
        j.set_euler(euler);
        auto& b = j.add<F16Behaviour>();
        b.bullet_MiniRocket = "TestMissile";
        if (target) b.playerPos = &target->object();
        // The launch point is a child of the jet, so its offset of 1.4 down and 4 along Z follows
        // the jet as it turns and dives.
        Object& launch = w->create("MissileLanuchPos", &j);
        launch.set_local_position({0, -1.4f, 4});
        b.MissileLanuchPos = &launch;
        return b;
    }
};

// The jet is created low, at height 7, with pitch, yaw and roll all non-zero, so a pass after one
// frame shows that setting out replaces both the height and the whole attitude rather than
// adjusting them.
TEST_F(JetTest, FirstPassStartsLevelAtCruiseHeightHeadingAtThePlayer) {
    target = &player({100, 0.9f, 100});
    F16Behaviour& b = jet({100, 7, -300}, {25, 140, 10});
    w.frames(1);
    Object& j = b.object();
    EXPECT_NEAR(j.position().y, 45.0f, 1e-3f);
    EXPECT_NEAR(j.forward().y, 0.0f, 1e-4f);
    EXPECT_NEAR(j.right().y, 0.0f, 1e-4f);  // no roll either
    // Jet and player share x = 100, and z runs from -300 to 100, so the level heading is straight
    // along +Z.
    glm::vec3 to = glm::normalize(glm::vec3(0, 0, 400));
    EXPECT_LT(angle_between(j.forward(), to), 0.01f);
}

// Both jets are 301 out on opposite sides, so distance alone cannot explain the different results;
// only the one heading away may count a pass.
TEST_F(JetTest, TurnsBackInOneFrameOnlyWhenFlyingAwayBeyondTheLimit) {
    target = &player({0, 0.9f, 0});
    F16Behaviour& away = jet({0, 45, 301});
    F16Behaviour& toward = jet({0, 45, -301});
    w.frames(1);  // both set out at the player
    // The first frame points both jets at the player, so the outward heading must be set after it.
    // The height is lowered to 30 as well, so the 45 expected below can only come from the
    // turn-back.
    away.object().set_rotation(quat_from_euler({0, 0, 0}));  // now heading away, +Z
    away.object().set_position({0, 30, 301});
    w.frames(1);
    EXPECT_EQ(away.passes(), 1);
    EXPECT_NEAR(away.object().position().y, 45.0f, 1e-3f);
    EXPECT_LT(angle_between(away.object().forward(), {0, 0, -1}), 0.01f);
    EXPECT_EQ(toward.passes(), 0);
    EXPECT_LT(angle_between(toward.object().forward(), {0, 0, 1}), 0.01f);
}

// "Flying away" is measured along the line from the player to the jet, not from the player's
// point at the jet's height: a jet diving steeply while drifting away is still coming down at him,
// and one climbing steeply while drifting back is leaving.
TEST_F(JetTest, FlyingAwayIsMeasuredAlongTheLineFromThePlayer) {
    struct Case {
        const char* what;
        glm::vec3 heading;
        int passes;
    };
    // The player stands at height 0.9, so the line from him to the jet is (0, 44.1, 301). The
    // diving heading gives -44.1 + 30.1 = -14, negative and so approaching; the climbing one gives
    // +14, leaving. Measured from a point at the jet's own height the results would be 30.1 and
    // -30.1, which swaps the two cases.
    const Case cases[] = {{"diving, drifting away", {0, -1.0f, 0.1f}, 0}, {"climbing, drifting back", {0, 1.0f, -0.1f}, 1}};
    target = &player({0, 0.9f, 0});
    std::vector<F16Behaviour*> jets;
    for (std::size_t i = 0; i < std::size(cases); ++i) jets.push_back(&jet({0, 45, 301}));
    w.frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Object& j = jets[i]->object();
        j.set_position({0, 45, 301});
        j.look_at(j.position() + cases[i].heading);
        // Called directly instead of running a frame, so the jet has not moved or turned since its
        // pose was set.
        jets[i]->CheckDistance();
        EXPECT_EQ(jets[i]->passes(), cases[i].passes);
    }
}

TEST_F(JetTest, DivesWithinRangeAndPullsUpAtFortyOrBelow) {
    target = &player({0, 0.9f, 0});
    F16Behaviour& high = jet({0, 45, -99});
    F16Behaviour& low = jet({1000, 45, -99});
    // jet() has wired this one to the first player, 1000 units away. It gets its own player before
    // the first frame, so that both jets start with the same geometry.
    low.playerPos = &player({1000, 0.9f, 0}).object();
    w.frames(1);
    // One frame of turning in degrees: 20 * 0.3 = 6 degrees a second, times the frame length.
    float step = w.dt * 20 * 0.3f;
    // Within range, above 40 and more than 15 away: nose down at 6 degrees a second.
    EXPECT_TRUE(high.shootRangeReached());
    EXPECT_FALSE(high.raisingUp());
    EXPECT_NEAR(glm::degrees(std::asin(-high.object().forward().y)), step, 1e-3f);

    // Only the height changes, to just under the limit of 40; the nose keeps the angle of its
    // first dive step.
    low.object().set_position({1000, 39.9f, low.object().position().z});
    float before = low.object().forward().y;
    w.frames(1);
    // The first frame below 40 dives and pulls up once each; from then on it climbs.
    EXPECT_TRUE(low.raisingUp());
    EXPECT_NEAR(low.object().forward().y, before, 1e-5f);
    w.frames(1);
    // The nose rises two steps in this frame, from about one step below level to one above. Taking
    // asin of a difference of sines is only close for small angles, hence the wider tolerance.
    EXPECT_NEAR(glm::degrees(std::asin(low.object().forward().y - before)), 2 * step, 1e-2f);
}

TEST_F(JetTest, TwoMissilesAPassAtOneAndTwoPointFourSecondsEvenOutOfRange) {
    target = &player({0, 0.9f, 0});
    F16Behaviour& b = jet({0, 45, -99.9f}, {});
    // With no speed the jet stays where the test puts it, so range changes only through
    // set_position.
    b.speed = 0.0f;
    w.frames(1);
    ASSERT_TRUE(b.shot());
    double started = w->time().time;
    // Leave the range at once: the routine runs on.
    b.object().set_position({0, 45, -150});
    std::vector<double> launches;
    // Eight seconds is well past the second launch at 2.4, so a third missile would be recorded
    // too. Launches are noticed only at the end of a frame, which is why the times are allowed one
    // and a half frames of error.
    while (w->time().time < started + 8) {
        int before = b.missilesFired();
        w.frames(1);
        if (b.missilesFired() != before) launches.push_back(w->time().time - started);
    }
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_NEAR(launches[0], 1.0, 1.5 * w.dt);
    EXPECT_NEAR(launches[1], 2.4, 1.5 * w.dt);
    EXPECT_EQ(count("TestMissile"), 2);
    // Back in range on the same pass: no more missiles until it turns back.
    b.object().set_position({0, 45, -50});
    w.seconds(6.0f);
    EXPECT_EQ(b.missilesFired(), 2);
}

TEST_F(JetTest, EveryPassFiresTwoMissilesNeverMore) {
    target = &player({0, 0.9f, 0});
    F16Behaviour& b = jet({0, 45, -200});
    b.speed = 60.0f;
    w.seconds(30.0f);
    ASSERT_GE(b.passes(), 2);
    // Every pass that reached the player fired exactly two.
    EXPECT_EQ(b.missilesFired() % 2, 0);
    EXPECT_GE(b.missilesFired(), 2 * b.passes());
    // passes() counts turn-backs, and the run in progress may have fired already. After 3
    // turn-backs, for example, 6 or 8 missiles are accepted.
    EXPECT_LE(b.missilesFired(), 2 * (b.passes() + 1));
}

struct MissileTest : AircraftTest {
    // The position is set before look_at, because the aim is taken from where the missile stands.
    Object& missile(glm::vec3 from, glm::vec3 toward, bool warhead) {
        Object& m = w->create("Missile");
        m.set_position(from);
        m.look_at(toward);
        m.add<FighterMissileBehaviour>();
        if (warhead) m.add<MissileWarhead>();
        return m;
    }
};

TEST_F(MissileTest, ReportsOnlyItsFirstHitAndNothingAtTimeScaleZero) {
    Object& wall = sp::testing::box(*w, "Wall", {0, 0, 50}, {10, 10, 1});
    auto& probe = wall.add<HealthCalcProbe>();
    Object& m = missile({0, 0, 0}, {0, 0, 50}, false);
    w->time().scale = 0.0f;
    w.frames(5);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_FALSE(m.get<FighterMissileBehaviour>()->reported());
    w->time().scale = 1.0f;
    w.frames(10);  // the missile does not move itself: the wall stays in its path
    EXPECT_EQ(probe.calls, 1);
    ASSERT_TRUE(m.get<FighterMissileBehaviour>()->hitPoint());
    // The wall is centred at z = 50 and is 1 thick, so its near face lies at 49.5.
    EXPECT_NEAR(m.get<FighterMissileBehaviour>()->hitPoint()->z, 49.5f, 1e-3f);
}

TEST_F(MissileTest, WarheadFliesToTheReportedPointAndHurtsThePlayerThroughTheBlast) {
    ground();
    fw::PlayerController& p = player({0, 0.9f, 0});
    auto& funnel = p.object().add<HitProbe>();
    Object& m = missile({0, 40, -60}, {0, 0.9f, 0}, true);
    // The Ref turns false once the missile is destroyed, so it can be tested after the object is
    // gone, where the plain reference could not.
    Ref<Object> alive(&m);
    w.frames(1);
    EXPECT_TRUE(alive);  // still on its way
    w.seconds(2.0f);
    EXPECT_FALSE(alive);
    EXPECT_LT(p.hitPoints, 100.0f);
    // Exactly one hit, marked as an explosion, shows that the damage came from the blast and that
    // no separate direct hit was added.
    ASSERT_EQ(funnel.hits.size(), 1u);
    EXPECT_TRUE(funnel.hits[0].isExplosion);
}

TEST_F(MissileTest, APooledMissileGoesBackToItsPoolAndEachFlightStartsAfresh) {
    sp::testing::ScopedTemplate pooled("JetTestPooledMissile", [](World& world, Object* parent) -> Object& {
        Object& m = world.create("PooledMissile", parent);
        m.add<FighterMissileBehaviour>();
        m.add<MissileWarhead>();
        return m;
    });
    ground();
    fw::PlayerController& p = player({0, 0.9f, 0});
    auto& funnel = p.object().add<HitProbe>();
    w->begin_build();
    auto& pool = w->create("Missiles").add<fw::ObjectPool>();
    pool.templateName = "JetTestPooledMissile";
    // With a single copy and no growth, a second Take can succeed only if the first missile has
    // come back.
    pool.size = 1;
    pool.grow = false;
    w->end_build();
    auto fire_from = [&](glm::vec3 from, glm::vec3 toward) {
        Object* m = pool.Take(from);
        if (m) m->look_at(toward);
        return m;
    };

    Object* first = fire_from({0, 40, -60}, {0, 0.9f, 0});
    ASSERT_NE(first, nullptr);
    w.seconds(2.0f);
    ASSERT_EQ(funnel.hits.size(), 1u);
    EXPECT_FALSE(first->active_self()) << "back in the pool after its blast";
    EXPECT_FALSE(first->destroyed());
    EXPECT_EQ(pool.available(), 1);

    Object* second = fire_from({60, 40, 0}, {0, 0.9f, 0});
    EXPECT_EQ(second, first) << "the same copy flies again";
    EXPECT_FALSE(second->get<FighterMissileBehaviour>()->reported()) << "a new flight has reported nothing";
    w.seconds(2.0f);
    EXPECT_EQ(funnel.hits.size(), 2u) << "and strikes again";

    // Aimed upwards so that it meets nothing. The two flights before it used 4 seconds; a lifetime
    // counted from the first launch would run out well before the 7.5 seconds checked here.
    Object* third = fire_from({0, 40, 0}, {0, 80, 100});
    w.seconds(7.5f);
    EXPECT_TRUE(third->active_self()) << "the lifetime counts from this flight";
    w.seconds(1.0f);
    EXPECT_FALSE(third->active_self());
    EXPECT_EQ(pool.count(), 1);
}

TEST_F(MissileTest, OneThatMeetsNothingExpires) {
    Object& m = missile({0, 40, 0}, {0, 80, 100}, true);
    Ref<Object> alive(&m);
    w.seconds(7.5f);
    EXPECT_TRUE(alive);
    w.seconds(1.0f);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace sp::game::testing
