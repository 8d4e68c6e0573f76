/*
 * Runs computer-controlled soldiers in a small frame-stepped world and checks how they choose a
 * target, close in, fire and get replaced. The fixture assembles each soldier by hand with a gun
 * that only counts calls, so shots are read from that counter and decisions from the brain's own
 * fields. In the fighting tests the navigation mesh is built after everything is placed and before
 * time moves. The spawner tests use bare soldiers made from a named template and follow the lists
 * of the living and the fallen.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "framework/gunfire.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "tests/framework/fixture.h"
#include "names/layers.h"
#include "tests/support/scoped_template.h"

namespace sp::fw::testing {
namespace {

// Counts the brain's calls, as the game's gunfire component would receive them.
class GunStandIn : public Component, public Gunfire {
    SP_COMPONENT(GunStandIn)
public:
    int fired = 0;
    void Fire() override { ++fired; }
};

struct BrainTest : FrameworkTest {
    // Null until a test assigns it from player(); distance_to_player reads through it, so the
    // player has to be made first.
    PlayerController* p = nullptr;

    SoldierBrain& soldier(const glm::vec3& at, float yaw, int faction = 2) {
        w->begin_build();
        Object& o = w->create("Soldier");
        set_layer(o, Layer::Soldiers);
        o.set_position(at);
        o.set_euler({0, yaw, 0});
        o.add<RigidBody>(70.0f).set_kinematic(true);
        o.add<CapsuleCollider>(0.3f, 1.8f).set_center({0, 0.9f, 0});
        o.add<NavAgent>(3.5f);
        o.add<GunStandIn>();
        auto& b = o.add<SoldierBrain>();
        b.factionNum = faction;
        b.attackRange = 10.0f;
        w->end_build();
        return b;
    }
    int fired(SoldierBrain& b) { return b.object().get<GunStandIn>()->fired; }
    float distance_to_player(SoldierBrain& b) {
        glm::vec3 a = b.object().position(), q = p->object().position();
        // Only x and z count: the player is placed at y 0.9 and the soldier at 0, and that height
        // gap is no part of the walk.
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(q.x, q.z));
    }
};

TEST_F(BrainTest, SpotsThePlayerClosesInOnTheMeshAndFires) {
    floor();
    p = &player({0, 0.9f, -15});
    SoldierBrain& b = soldier({0, 0, 15}, 180.0f);
    ASSERT_TRUE(nav.build(*w));
    w.seconds(0.6f);
    EXPECT_EQ(b.target.get(), &p->object()) << "seen at 30 m";
    EXPECT_EQ(b.state, BrainState::Chase);
    EXPECT_EQ(fired(b), 0) << "out of range: no shots yet";
    ASSERT_TRUE(b.agent->on_mesh());
    float start = distance_to_player(b);
    float closest = start;
    // Stops at the first shot, or after 720 frames, 12 s at 60 a second, so a soldier that never
    // fires fails the checks below instead of looping for ever. The two start 30 m apart with a
    // range of 10, which leaves about 20 m to walk.
    for (int i = 0; i < 12 * 60 && fired(b) == 0; ++i) {
        w.frames(1);
        closest = std::min(closest, distance_to_player(b));
    }
    EXPECT_LT(closest, start - 15.0f) << "it walked toward the player";
    EXPECT_LE(distance_to_player(b), b.attackRange + 0.5f);
    EXPECT_EQ(b.state, BrainState::Attack);
    EXPECT_GE(fired(b), 1);
    EXPECT_EQ(fired(b), b.fireCalls);
    EXPECT_NEAR(b.lastSeenTargetPos.z, p->object().position().z, 0.01f);
    w.seconds(5.0f);
    // The loop ended on the first shot. In 5 s a gap of 1.1 s fits four more, 5 in all, and a gap
    // of 0.45 s fits eleven more, 12 in all.
    EXPECT_GE(fired(b), 5) << "it keeps firing on its rhythm";
    EXPECT_LE(fired(b), 12) << "one call per 0.45 to 1.1 s";
}

TEST_F(BrainTest, WallsHideThePlayerAndFactionsDecideWhoIsAFoe) {
    floor();
    p = &player({0, 0.9f, -15});
    box("Wall", {0, 2, 0}, {20, 4, 1});
    SoldierBrain& hidden = soldier({0, 0, 15}, 180.0f);
    // Stands on the player's side of the wall, which lies at z 0, so the wall is not what keeps it
    // from a target. The hunter's line to the player crosses z 0 at x -4, inside the wall's reach
    // from -10 to 10.
    SoldierBrain& friendly = soldier({8, 0, -10}, 180.0f, kPlayerFaction);
    SoldierBrain& hunter = soldier({-8, 0, 15}, 180.0f);
    hunter.huntPlayer = true;
    nav.build(*w);
    w.seconds(3.0f);
    EXPECT_FALSE(hidden.target) << "the wall blocks its sight";
    EXPECT_EQ(fired(hidden), 0);
    EXPECT_FALSE(friendly.target) << "the player's own side";
    EXPECT_EQ(hunter.target.get(), &p->object()) << "hunting the player needs no sight";
    EXPECT_EQ(hunter.state, BrainState::Chase);
    EXPECT_EQ(fired(hunter), 0);
}

TEST_F(BrainTest, SoldiersOfOtherFactionsFightEachOtherAndDropDeadFoes) {
    floor();
    SoldierBrain& red = soldier({0, 0, 6}, 180.0f, 2);
    SoldierBrain& blue = soldier({0, 0, -6}, 0.0f, 3);
    nav.build(*w);
    w.seconds(2.0f);
    EXPECT_EQ(red.target.get(), &blue.object());
    EXPECT_EQ(red.targetBrain.get(), &blue);
    EXPECT_EQ(blue.target.get(), &red.object());
    EXPECT_EQ(red.state, BrainState::Attack);
    EXPECT_GE(fired(red), 1);
    blue.set_enabled(false);  // what a death step does
    w.seconds(0.5f);
    EXPECT_FALSE(red.target) << "a disabled brain is no longer a foe";
    EXPECT_FALSE(blue.agent->enabled()) << "the legs stop with the brain";
}

TEST_F(BrainTest, RegistryAndSpawnerKeepTrackOfLiveSoldiers) {
    floor();
    auto& registry = w->create("NPC Manager").add<SoldierRegistry>();
    // A brain alone, with no body, legs or gun, is enough here: the test only counts soldiers and
    // looks at where they stand.
    sp::testing::ScopedTemplate soldier("BrainTestSoldier", [](World& world, Object* parent) -> Object& {
        Object& o = world.create("BrainTestSoldier(Clone)", parent);
        o.add<SoldierBrain>();
        return o;
    });
    Object& spawnerObj = w->create("Spawner");
    auto& spawner = spawnerObj.add<SoldierSpawner>();
    spawner.soldierTemplate = "BrainTestSoldier";
    spawner.maxAlive = 2;
    spawner.spawnInterval = 1.0f;
    spawner.spawnPoints = {&box("P0", {3, 0.5f, 0}, {1, 1, 1}), &box("P1", {-3, 0.5f, 0}, {1, 1, 1})};
    w.frames(1);
    ASSERT_EQ(spawner.alive(), 2);
    EXPECT_EQ(registry.Live().size(), 2u);
    EXPECT_EQ(spawner.spawned[0]->object().position(), glm::vec3(3, 0.5f, 0));
    EXPECT_EQ(spawner.spawned[0]->spawner.get(), &spawner);
    SoldierBrain& first = *spawner.spawned[0];
    w->destroy(first.object());
    w.frames(1);
    EXPECT_EQ(registry.Live().size(), 1u);
    EXPECT_EQ(spawner.alive(), 1);
    w.seconds(1.1f);
    EXPECT_EQ(spawner.alive(), 2) << "a replacement after the spawn interval";
    // Counts spawns, not survivors: two at the start and one replacement.
    EXPECT_EQ(spawner.spawnCount(), 3);
    registry.Unregister(*spawner.spawned[0]);
    EXPECT_EQ(registry.Live().size(), 1u);
}

// Given a way to stand its fallen up again, a spawner brings back its own dead, the longest fallen
// first, at the next spawn point; a body already removed, or one the way refuses, gives way to a
// new soldier.
TEST_F(BrainTest, SpawnerStandsItsFallenUpAgainBeforeBuildingNew) {
    floor();
    sp::testing::ScopedTemplate soldier("ReviveTestSoldier", [](World& world, Object* parent) -> Object& {
        Object& o = world.create("ReviveTestSoldier(Clone)", parent);
        o.add<SoldierBrain>();
        return o;
    });
    auto& spawner = w->create("Spawner").add<SoldierSpawner>();
    spawner.soldierTemplate = "ReviveTestSoldier";
    spawner.maxAlive = 2;
    spawner.spawnInterval = 1.0f;
    spawner.spawnPoints = {&box("P0", {3, 0.5f, 0}, {1, 1, 1}), &box("P1", {-3, 0.5f, 0}, {1, 1, 1})};
    std::vector<SoldierBrain*> stoodUp;
    bool refuse = false;
    // Returning true claims the respawn, and the callback itself has to place the body. Returning
    // false gives that soldier up and lets a new one be built. refuse is captured by reference, so
    // the test can change the answer later.
    spawner.revive.set([&](SoldierBrain& b, const glm::vec3& at, const glm::quat& rot) {
        if (refuse) return false;
        b.object().set_position(at);
        b.object().set_rotation(rot);
        stoodUp.push_back(&b);
        return true;
    });
    w.frames(1);
    ASSERT_EQ(spawner.alive(), 2);
    SoldierBrain* first = spawner.spawned[0].get();
    SoldierBrain* second = spawner.spawned[1].get();
    auto count = [&] { return static_cast<int>(w->find_all_named("ReviveTestSoldier(Clone)").size()); };

    // Unregistered in the reverse of their spawn order, so the check can tell a queue of deaths
    // from the order of the spawned list.
    spawner.Unregister(*second);  // what a death does: the soldier leaves, its body stays
    spawner.Unregister(*first);
    EXPECT_EQ(spawner.fallen().size(), 2u);
    w.seconds(1.1f);
    ASSERT_EQ(stoodUp.size(), 1u);
    EXPECT_EQ(stoodUp[0], second) << "the longest fallen first";
    // The first two spawns used P0 and P1, so the third wraps round to P0 at x 3.
    EXPECT_EQ(second->object().position(), glm::vec3(3, 0.5f, 0)) << "at the next spawn point";
    w.seconds(1.0f);
    ASSERT_EQ(stoodUp.size(), 2u);
    EXPECT_EQ(stoodUp[1], first);
    EXPECT_EQ(spawner.alive(), 2);
    EXPECT_EQ(count(), 2) << "nothing built";
    // Two built and two stood up: a revival counts as a spawn too.
    EXPECT_EQ(spawner.spawnCount(), 4);

    spawner.Unregister(*first);
    w->destroy(first->object());  // removed before its respawn
    spawner.Unregister(*second);
    refuse = true;
    // One spawn step uses up both fallen: the first has no body left and the second is refused.
    // One new soldier is built, which makes two bodies but one alive.
    w.seconds(1.1f);
    EXPECT_EQ(stoodUp.size(), 2u);
    EXPECT_TRUE(spawner.fallen().empty());
    EXPECT_EQ(spawner.alive(), 1) << "a new soldier in their place";
    EXPECT_EQ(count(), 2) << "the refused body still lies there beside the new soldier";

    spawner.revive.clear();
    spawner.Unregister(*spawner.spawned[0]);
    EXPECT_TRUE(spawner.fallen().empty()) << "without the way, the fallen are not kept";
}

}  // namespace
}  // namespace sp::fw::testing
