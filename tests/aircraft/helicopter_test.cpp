// The attack helicopter's patrol, attack run and salvo, and its rockets.

#include <algorithm>
#include <cmath>

#include "aircraft/ExplosionEffect.h"
#include "aircraft/HeliBehaviour.h"
#include "aircraft/SmoothMouseLook.h"
#include "aircraft/strike.h"
#include "engine/graphics/effects.h"
#include "framework/object_pool.h"
#include "tests/aircraft/aircraft_fixture.h"

namespace sp::game::testing {
namespace {

float yaw_of(const Object& o) { return glm::degrees(std::atan2(o.forward().x, o.forward().z)); }

struct HelicopterTest : AircraftTest {
    fw::PlayerController* target = nullptr;

    // A helicopter at `at` facing +Z with waypoints at the given x, z points.
    HeliBehaviour& heli(glm::vec3 at, std::vector<glm::vec2> points, float speed = 10.0f) {
        Object& h = w->create("Helicopter");
        h.set_position(at);
        auto& b = h.add<HeliBehaviour>();
        b.speed = speed;
        b.heliMissile = "TestRocket";
        if (target) b.playerPos = &target->object();
        for (std::size_t i = 0; i < points.size(); ++i) {
            Object& wp = w->create("wayPoints" + std::to_string(i));
            wp.set_position({points[i].x, 0.0f, points[i].y});
            b.wayPoints.emplace_back(&wp);
        }
        return b;
    }
    // A helicopter that begins its attack run on its first frame: its waypoints lie under it.
    HeliBehaviour& attacking(glm::vec3 at, float speed = 0.0f) {
        HeliBehaviour& b = heli(at, {{at.x, at.z}, {at.x, at.z}}, speed);
        w.frames(1);
        EXPECT_TRUE(b.attacking());
        return b;
    }
};

TEST_F(HelicopterTest, StartsAtEitherOfTheFirstTwoWaypointsWithEqualChance) {
    int first = 0, second = 0;
    for (int i = 0; i < 200; ++i) heli({0, 20, 0}, {{100, 0}, {-100, 0}, {0, 100}}, 0.0f);
    w.frames(1);
    for (auto* b : w->find_components<HeliBehaviour>()) {
        (b->currentIndex() == 0 ? first : second)++;
        EXPECT_LT(b->currentIndex(), 2);
        // Its target is the waypoint at its own height.
        EXPECT_FLOAT_EQ(b->currentTarget().y, 20.0f);
    }
    EXPECT_EQ(first + second, 200);
    EXPECT_GT(first, 70);
    EXPECT_GT(second, 70);
}

TEST_F(HelicopterTest, ReachingTheLastWaypointWrapsToTheFirstAndStartsAnAttack) {
    target = &player({0, 0.9f, 200});
    // Both waypoints lie under the helicopter, so its first frame reaches whichever it started at.
    for (int seed = 1;; ++seed) {
        ASSERT_LT(seed, 50);
        w->random().reseed(seed);
        HeliBehaviour& b = heli({0, 20, 0}, {{5, 0}, {-5, 0}}, 0.0f);
        w.frames(1);
        if (b.currentIndex() == 0 && b.attacking()) {
            // Started at the last (index 1), wrapped to 0.
            EXPECT_FLOAT_EQ(b.currentTarget().x, 5.0f);
            break;
        }
        w->destroy(b.object());
        w.frames(1);
    }
}

TEST_F(HelicopterTest, PatrolTurnsOnlyBeyondFiveDegreesAndTowardTheNearerSide) {
    const float step = 30.0f * w.dt;
    const std::pair<float, float> cases[] = {  // waypoint bearing right of the heading, expected turn
        {4.0f, 0.0f}, {-4.0f, 0.0f}, {6.0f, step}, {-6.0f, -step}, {120.0f, step}, {-120.0f, -step}};
    std::vector<HeliBehaviour*> helis;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        float r = glm::radians(cases[i].first);
        glm::vec3 at(1000.0f * i, 20, 0);
        glm::vec2 wp(at.x + 100 * std::sin(r), 100 * std::cos(r));
        helis.push_back(&heli(at, {wp, wp}));
    }
    w.frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        Object& h = helis[i]->object();
        EXPECT_NEAR(yaw_of(h), cases[i].second, 1e-3f);
        // It flies on while it turns.
        EXPECT_NEAR(glm::length(h.position() - glm::vec3(1000.0f * i, 20, 0)), 10.0f * w.dt, 1e-3f);
    }
}

TEST_F(HelicopterTest, AttackTurnsOnTheSpotUntilItFacesThePlayerWithinThreeDegrees) {
    target = &player({-100, 0.9f, 100});  // 45 degrees to the left, far away
    HeliBehaviour& b = attacking({0, 20, 0}, 10.0f);
    glm::vec3 at = b.object().position();
    w.frames(1);
    EXPECT_EQ(b.object().position(), at);  // turned, did not move
    EXPECT_NEAR(yaw_of(b.object()), -40.0f * w.dt, 1e-3f);
    int frames = 0;
    while (b.object().position() == at && frames < 200) {
        w.frames(1);
        ++frames;
    }
    // Within 3 degrees of the player it stops turning and flies at him.
    float off = std::abs(delta_angle(yaw_of(b.object()), -45.0f));
    EXPECT_LE(off, 3.0f);
    EXPECT_GT(off, 3.0f - 40.0f * w.dt);
    EXPECT_FALSE(b.shooting());
}

TEST_F(HelicopterTest, SalvoStartsBelowFortyUnitsAcrossTheGroundWhateverTheHeight) {
    target = &player({0, 0.9f, 39});
    HeliBehaviour& near = attacking({0, 500, 0});
    target = &player({1000, 0.9f, 41});
    HeliBehaviour& far = attacking({1000, 500, 0});
    w.frames(1);
    EXPECT_TRUE(near.shooting());
    EXPECT_EQ(near.rocketsFired(), 1);
    EXPECT_FALSE(far.shooting());
    EXPECT_EQ(far.rocketsFired(), 0);
}

TEST_F(HelicopterTest, SalvoIsSevenRocketsOverOnePointTwoSecondsThenPatrolResumes) {
    ground();
    target = &player({0, 0.9f, 30});
    HeliBehaviour& b = attacking({0, 20, 0});
    for (auto& wp : b.wayPoints) wp->set_position({500, 0, 500});  // its next waypoint lies far off
    w.frames(1);
    ASSERT_TRUE(b.shooting());
    EXPECT_EQ(b.rocketsFired(), 1);
    double started = w->time().time;
    int last = 1;
    double last_at = started;
    while (b.shooting() && w->time().time < started + 3) {
        w.frames(1);
        if (b.rocketsFired() != last) {
            last = b.rocketsFired();
            last_at = w->time().time;
        }
    }
    EXPECT_EQ(b.rocketsFired(), 7);
    EXPECT_NEAR(last_at - started, 1.2, 1.5 * w.dt);
    EXPECT_FALSE(b.attacking());
    // Back on patrol, no second salvo while it flies to its next waypoint.
    w.seconds(2.0f);
    EXPECT_EQ(b.rocketsFired(), 7);
}

TEST_F(HelicopterTest, SalvosFlyTheRocketsOfItsPoolAndBurstFromItsOtherSoNothingIsBuiltInPlay) {
    TemplateRegistry::instance().add("TestBurst", [](World& world, Object* parent) -> Object& {
        Object& o = world.create("TestBurst", parent);
        o.add<ExplosionEffect>();
        return o;
    });
    auto pool = [&](const char* name, const char* of, int size) -> fw::ObjectPool& {
        auto& p = w->create(name).add<fw::ObjectPool>();
        p.templateName = of;
        p.size = size;
        return p;
    };
    // A ground of a size the physics rays never slip through (a rocket's ray that starts a
    // hand's breadth above the vast test ground can miss it).
    sp::testing::box(*w, "Field", {0, -0.5f, 0}, {120, 1, 120}).set_tag(tags::Terrain);
    target = &player({0, 0.9f, 30});
    // Its waypoints lie under it: it turns on the player again after every salvo.
    HeliBehaviour& b = heli({0, 20, 0}, {{0, 0}, {0, 0}});
    w->begin_build();  // as a scene builds them, so the pools fill once their fields are set
    fw::ObjectPool& rockets = pool("Rockets", "TestRocket", HeliBehaviour::kSalvoRockets);
    fw::ObjectPool& bursts = pool("Bursts", "TestBurst", 2);
    w->end_build();
    b.rocketPool = &rockets;
    b.blastPool = &bursts;
    long bursts_seen = 0;
    auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            w.frames(1);
            const auto& all = Effects::of(*w).active();
            bursts_seen += std::count_if(all.begin(), all.end(), [&](const Effect& e) {
                return e.kind == EffectKind::Explosion && e.start == w->time().time;
            });
        }
    };
    play(8.0f);
    target->object().set_position({0, 0.9f, 500});  // out of reach: the salvos stop
    play(2.0f);
    EXPECT_GE(b.rocketsFired(), 2 * HeliBehaviour::kSalvoRockets);
    EXPECT_EQ(bursts_seen, b.rocketsFired()) << "a burst for every strike, from copies shown again and again";
    EXPECT_EQ(rockets.count(), HeliBehaviour::kSalvoRockets) << "the pool's rockets and no more";
    EXPECT_EQ(rockets.available(), HeliBehaviour::kSalvoRockets) << "every one struck and came back";
    EXPECT_EQ(count("TestRocket"), HeliBehaviour::kSalvoRockets);
    EXPECT_EQ(bursts.count(), 2);
    EXPECT_EQ(bursts.available(), 2);
}

TEST_F(HelicopterTest, AimPointsLieWithinTwoUnitsOfThePlayerAtHisHeight) {
    target = &player({10, 0.9f, -5});
    HeliBehaviour& b = heli({0, 20, 0}, {{0, 0}, {1, 1}});
    w.frames(1);
    float widest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        glm::vec3 p = b.CalcRandomPos();
        EXPECT_LE(std::abs(p.x - 10), 2.0f);
        EXPECT_LE(std::abs(p.z + 5), 2.0f);
        EXPECT_FLOAT_EQ(p.y, 0.9f);
        widest = std::max({widest, std::abs(p.x - 10), std::abs(p.z + 5)});
    }
    EXPECT_GT(widest, 1.9f);
}

struct RocketTest : AircraftTest {
    HeliRocketBehaviour& rocket(glm::vec3 from, glm::vec3 toward) {
        Object& r = w->create("Rocket");
        r.set_position(from);
        r.look_at(toward);
        auto& b = r.add<HeliRocketBehaviour>();
        b.explosionParticle = "TestMissile";  // any template: marks where it burst
        return b;
    }
};

TEST_F(RocketTest, StrikesThePlayerOnceForTwentyAndGoesAtOnce) {
    ground();
    fw::PlayerController& p = player({0, 0.9f, 20});
    auto& funnel = p.object().add<HitProbe>();
    HeliRocketBehaviour& r = rocket({0, 0.9f, 0}, {0, 0.9f, 20});
    Ref<Object> alive(&r.object());
    w.seconds(0.5f);
    EXPECT_FLOAT_EQ(p.hitPoints, 80.0f);
    ASSERT_EQ(funnel.hits.size(), 1u);
    EXPECT_FLOAT_EQ(funnel.hits[0].damage, 20.0f);
    EXPECT_FALSE(funnel.hits[0].isPlayer);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("TestMissile"), 1);
}

TEST_F(RocketTest, GroundBurstLingersAFifthOfASecondAndPassesThroughWalls) {
    ground();
    fw::PlayerController& p = player({0, 0.9f, 60});
    Object& wall = sp::testing::box(*w, "Wall", {0, 5, 10}, {20, 20, 1});
    (void)wall;
    HeliRocketBehaviour& r = rocket({0, 10, 0}, {0, 0, 30});
    Ref<Object> alive(&r.object());
    int frames_to_burst = 0;
    while (!r.struck() && frames_to_burst < 120) {
        w.frames(1);
        ++frames_to_burst;
    }
    ASSERT_TRUE(r.struck());
    // It went past the wall (z 10) and burst on the ground near z 30.
    EXPECT_EQ(count("TestMissile"), 1);
    EXPECT_NEAR(w->find_any("TestMissile")->position().z, 30.0f, 2.0f);
    w.seconds(0.15f);
    EXPECT_TRUE(alive);
    w.seconds(0.1f);
    EXPECT_FALSE(alive);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.0f);
}

// A pooled rocket flown as the helicopter flies one; the pool has one copy, so every flight is it.
struct PooledRocketTest : RocketTest {
    fw::ObjectPool* pool = nullptr;
    void SetUp() override {
        w->begin_build();
        pool = &w->create("Rockets").add<fw::ObjectPool>();
        pool->templateName = "TestRocket";
        pool->size = 1;
        pool->grow = false;
        w->end_build();
    }
    HeliRocketBehaviour& fly(glm::vec3 toward) {
        Object* r = pool->Take({0, 10, 0});
        EXPECT_NE(r, nullptr);
        auto& b = *r->get<HeliRocketBehaviour>();
        b.launch(nullptr);
        r->look_at(toward);
        return b;
    }
};

TEST_F(PooledRocketTest, OneThatMeetsNothingGoesBackToItsPoolAfterItsLifetime) {
    HeliRocketBehaviour& r = fly({0, 100, 50});  // up and away, over no ground
    const float lifetime = r.lifetime;
    Ref<Object> rocket(&r.object());
    w.seconds(lifetime - 0.1f);
    ASSERT_TRUE(rocket);
    EXPECT_TRUE(rocket->shown()) << "still flying";
    EXPECT_EQ(pool->available(), 0);
    w.seconds(0.15f);
    ASSERT_TRUE(rocket) << "back in the pool, not destroyed";
    EXPECT_FALSE(rocket->shown());
    EXPECT_FALSE(r.struck());
    EXPECT_EQ(pool->available(), 1);
    EXPECT_EQ(pool->count(), 1);
}

TEST_F(PooledRocketTest, AFlightAfterAnEarlyBurstGetsItsWholeLifetime) {
    ground();
    HeliRocketBehaviour& r = fly({0, 0, 10});
    const float lifetime = r.lifetime;
    Ref<Object> rocket(&r.object());
    w.seconds(1.0f);
    ASSERT_TRUE(r.struck());
    ASSERT_EQ(pool->available(), 1) << "back 0.2 s after its burst";
    ASSERT_EQ(&fly({0, 100, 50}), &r);
    // Past the end of the first flight's lifetime, the second flight is still in the air.
    w.seconds(lifetime - 0.5f);
    ASSERT_TRUE(rocket);
    EXPECT_TRUE(rocket->shown());
    EXPECT_EQ(pool->available(), 0);
    w.seconds(0.65f);
    ASSERT_TRUE(rocket);
    EXPECT_FALSE(rocket->shown());
    EXPECT_EQ(pool->available(), 1);
}

TEST_F(RocketTest, StandsStillAndTestsNothingAtTimeScaleZero) {
    ground();
    fw::PlayerController& p = player({0, 0.9f, 0.005f});  // inside the idle ray's reach
    HeliRocketBehaviour& r = rocket({0, 0.9f, -0.4f}, {0, 0.9f, 10});
    w->time().scale = 0.0f;
    w.frames(30);
    EXPECT_FLOAT_EQ(r.object().position().z, -0.4f);
    EXPECT_FALSE(r.struck());
    EXPECT_FLOAT_EQ(p.hitPoints, 100.0f);
}

}  // namespace
}  // namespace sp::game::testing
