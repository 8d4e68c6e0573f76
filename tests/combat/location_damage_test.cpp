// Body-part hit zones: multipliers, the head-shot rule and counter, the missing-brain warning,
// dead limbs that stop snagging live soldiers; and the simple damageable target.

#include <gtest/gtest.h>

#include "combat/EnemyDamage.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_types.h"
#include "tests/combat/combat_fixture.h"
#include "names/layers.h"
#include "tests/support/scoped_template.h"

namespace sp::game::testing {
namespace {

using LocationDamageTest = CombatTest;

// Checks how damage to one body zone reaches the soldier who owns it, and how a plain damageable
// target takes part in the same enemy count. Tests build soldiers with the fixture, run a frame,
// then call ApplyDamage on a zone directly and read hit points, sounds, the panel or the log. The
// head-shot and enemy counters are static, so they are shared by all soldiers and targets. The
// last tests add a mission controller to see whether a kill leads to victory.
TEST_F(LocationDamageTest, PlayerHitsAreScaledByThePartAndGunfireIsNot) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& by_player = soldier("ByPlayer", {-3, 0, 0}, 200);
    CharacterDamage& by_soldier = soldier("BySoldier", {3, 0, 0}, 200);
    CharacterDamage& shooter = soldier("Shooter", {0, 0, 5}, 100, false, 3);
    w.frames(1);
    part(by_player, "Head").damageMultiplier = 2.5f;
    part(by_soldier, "Head").damageMultiplier = 2.5f;

    part(by_player, "Head").ApplyDamage(20, {}, {0, 1.6f, -20}, &player_->object(), true, false);
    part(by_soldier, "Head").ApplyDamage(20, {}, shooter.object().position(), &shooter.object(), false, false);
    // The player's 20 becomes 20 x 2.5 = 50, leaving 150; the soldier's 20 stays 20 despite the
    // same multiplier, leaving 180.
    EXPECT_FLOAT_EQ(by_player.hitPoints, 150);
    EXPECT_FLOAT_EQ(by_soldier.hitPoints, 180);
    // The shipped soldier's parts.
    EXPECT_GT(part(shooter, "Head").damageMultiplier, 1.0f);
    // The shooter's multipliers were not overwritten above, so these two checks see the values its
    // builder gave it.
    EXPECT_LT(part(shooter, "LegL").damageMultiplier, 1.0f);
}

TEST_F(LocationDamageTest, HeadShotCountsAnyKillingPlayerShotAndSoundsOnlyNearerThanFifteenUnits) {
    struct Case {
        const char* what;
        const char* part;
        float distance;
        bool explosion;
        bool sound;
        bool head_shot;  // counted and shown, from any range
    };
    // The 14.9 and 15 rows pin the sound limit as strictly less than 15. The 60 row shows that the
    // count has no such limit, and the grenade row that an explosion at the head earns neither.
    const Case cases[] = {
        {"head, 14.9 units", "Head", 14.9f, false, true, true},
        {"head, 15 units", "Head", 15.0f, false, false, true},
        {"head, 60 units", "Head", 60.0f, false, false, true},
        {"head, grenade", "Head", 5.0f, true, false, false},
        {"chest", "Chest", 5.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case gives it a hidden panel and an unhurt soldier; building the
        // soldier's zones also puts the static counter back to 0.
        CombatScene s;
        s.floor();
        s.player({0, 0.9f, -30});
        Object& panel = build_head_shot_panel(*s.w, s.w->create("HUD"));
        CharacterDamage& cd = s.soldier("Soldier", {0, 0, 0}, 50);
        s.w.frames(1);
        LocationDamage& zone = s.part(cd, c.part);
        // Measured from the zone itself, not from the soldier's feet. The player stands about 30
        // units away in every case, so the sound must depend on this passed position.
        glm::vec3 from = zone.object().position() + glm::vec3(0, 0, -c.distance);
        // Reading the played sounds also empties the record, so the count below covers this shot
        // alone.
        s.played("head_shot");

        zone.ApplyDamage(100, {0, 0, 1}, from, &s.player_->object(), !c.explosion, c.explosion);
        // Hit points stop at 0 and do not go negative. The kill is a precondition here, since a
        // head hit that is survived counts nothing.
        ASSERT_EQ(cd.hitPoints, 0.0f);
        EXPECT_EQ(s.played("head_shot"), c.sound ? 1 : 0);
        EXPECT_EQ(LocationDamage::HeadShotCounter, c.head_shot ? 1 : 0);
        EXPECT_EQ(panel.active_self(), c.head_shot);
    }
}

TEST_F(LocationDamageTest, HeadShotCountsOncePerSoldierAndThePanelShowsForAMoment) {
    floor();
    player({0, 0.9f, -30});
    Object& panel = build_head_shot_panel(*w, w->create("HUD"));
    CharacterDamage& first = soldier("First", {-2, 0, 0}, 50);
    CharacterDamage& second = soldier("Second", {2, 0, 0}, 50);
    // Both soldiers are built and have run a frame before the first shot, because new hit zones
    // reset the counter.
    w.frames(1);
    ASSERT_EQ(part(first, "Head").HeadShotPanel.get(), &panel);
    glm::vec3 near(0, 1.6f, -5);

    // A non-lethal head hit is no head shot.
    part(first, "Head").ApplyDamage(10, {}, near, &player_->object(), true, false);
    EXPECT_EQ(LocationDamage::HeadShotCounter, 0);
    part(first, "Head").ApplyDamage(100, {}, near, &player_->object(), true, false);
    EXPECT_EQ(LocationDamage::HeadShotCounter, 1);
    // Discards the sound of the killing shot so that the next check sees only the repeat.
    played("head_shot");
    // Shooting the dead head again plays the sound again but counts nothing.
    part(first, "Head").ApplyDamage(10, {}, near, &player_->object(), true, false);
    EXPECT_EQ(played("head_shot"), 1);
    EXPECT_EQ(LocationDamage::HeadShotCounter, 1);

    w.seconds(1.0f);
    EXPECT_TRUE(panel.active_self());
    part(second, "Head").ApplyDamage(100, {}, near, &player_->object(), true, false);
    EXPECT_EQ(LocationDamage::HeadShotCounter, 2);
    // The second head shot restarts the panel's time.
    w.seconds(1.0f);
    // This is 2 s after the first head shot but only 1 s after the second.
    EXPECT_TRUE(panel.active_self());
    // Now 1.6 s after the second shot, so one showing lasts more than 1 s and at most 1.6 s.
    w.seconds(0.6f);
    EXPECT_FALSE(panel.active_self());
}

TEST_F(LocationDamageTest, PartWithoutABrainWarnsAndTakesNothing) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0});
    w.frames(1);
    LocationDamage& loose = part(cd, "ArmL");
    // Only this zone loses its reference; the soldier keeps its brain and its hit points.
    loose.AIComponent.reset();
    // Emptied so that the last line read below comes from this hit.
    log::clear_lines();
    loose.ApplyDamage(30, {}, {}, nullptr, true, false);
    EXPECT_EQ(cd.hitPoints, 100.0f);
    auto lines = log::peek_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("NPC body part hit without reference to its main AI script component"),
              std::string::npos);
}

TEST_F(LocationDamageTest, LiveSoldierStopsCollidingWithDeadLimbsOnly) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& live = soldier("Live", {-2, 0, 0});
    CharacterDamage& mate = soldier("Mate", {2, 0, 0});
    CharacterDamage& dead = soldier("Dead", {0, 0, 4});
    w.frames(1);
    // 200 damage against 100 hit points kills, and death switches the brain off. The contact
    // checks below need that state.
    dead.ApplyDamage(200, {}, {}, nullptr, true, false, nullptr, 0);
    ASSERT_FALSE(dead.AIComponent->enabled());

    LocationDamage& leg = part(live, "LegL");
    // Hands the leg a contact with the other soldier's arm, without waiting for the bodies to
    // meet, and reports whether physics now ignores that pair of colliders.
    auto touch = [&](CharacterDamage& other) {
        Contact c;
        c.this_collider = leg.object().get<Collider>();
        c.collider = part(other, "ArmR").object().get<Collider>();
        c.object = &part(other, "ArmR").object();
        leg.on_contact(c);
        return physics.collision_ignored(*c.this_collider, *c.collider);
    };
    EXPECT_FALSE(touch(mate));
    EXPECT_TRUE(touch(dead));
}

TEST_F(LocationDamageTest, EveryNewHitZoneResetsTheHeadShotCounter) {
    floor();
    player({0, 0.9f, -20});
    LocationDamage::HeadShotCounter = 4;
    soldier("Soldier", {0, 0, 0});
    w.frames(1);
    EXPECT_EQ(LocationDamage::HeadShotCounter, 0);
}

// The simple target: a wreck template, its enemy count, and a kill that decides a level.
struct EnemyDamageTest : CombatTest {
    // The name must match the deadbody set in target(). The wreck is an empty object that a test
    // can look up after the kill.
    sp::testing::ScopedTemplate wreck{"TestWreck", [](World& world, Object* parent) -> Object& {
                                          return world.create("TestWreck", parent);
                                      }};

    // Hit points and wreck name are set between begin_build and end_build. The target has counted
    // itself by the time this returns, with no frame run, as the first test below relies on.
    EnemyDamage& target(const std::string& name, float hp) {
        w->begin_build();
        Object& o = w->create(name);
        set_layer(o, Layer::Soldiers);
        o.set_position({0, 10, 0});
        auto& e = o.add<EnemyDamage>();
        e.hitpoints = hp;
        e.deadbody = "TestWreck";
        w->end_build();
        return e;
    }
};

TEST_F(EnemyDamageTest, CountsItselfAndItsKillWithoutAnySoldierInTheScene) {
    GameController& gc = mission();
    EnemyDamage& heli = target("Helicopter", 100);
    ASSERT_EQ(CharacterDamage::Instance.get(), nullptr);
    EXPECT_EQ(CharacterDamage::EnemyCount, 1);
    EXPECT_EQ(CharacterDamage::totalEnemies, 1);
    // Tells whether the object still exists, which the plain reference heli cannot.
    Ref<Object> alive(&heli.object());

    heli.ApplyDamage(60);
    EXPECT_TRUE(alive);
    during_frame([&] {
        // 60 of 100 is already gone, so this hit kills. The next one lands on a dead target that
        // still exists and must not count again: EnemyCount ends at 0, not -1, and kills at 1.
        heli.ApplyDamage(40);
        heli.ApplyDamage(40);  // before the object goes at the end of the frame
    });
    EXPECT_FALSE(alive);
    EXPECT_NE(w->find_any("TestWreck"), nullptr);
    EXPECT_EQ(CharacterDamage::EnemyCount, 0);
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, 1);
    EXPECT_EQ(w->store().get_int("TotalKilledEnemy", 0), 1);
    EXPECT_EQ(gc.EnemiesLeft->text, "1");
}

TEST_F(EnemyDamageTest, ALevelWhoseLastEnemyIsTheTargetIsWon) {
    floor();
    player({0, 0.9f, -20});
    GameController& gc = mission();
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0});
    w.frames(1);
    EnemyDamage& heli = target("Helicopter", 100);  // joins the batch after the soldier
    // Soldier and target share one count, so killing the soldier leaves 1 and must not schedule
    // the victory.
    ASSERT_EQ(CharacterDamage::EnemyCount, 2);

    cd.ApplyDamage(200, {}, {}, nullptr, true, false, nullptr, 0);
    EXPECT_FALSE(scheduled("Victory"));
    // Read before the killing hit. The loop below gives up 3 s after this time, so a victory that
    // never comes fails the test instead of hanging it.
    double killed_at = w->time().time;
    heli.ApplyDamage(100);
    w.frames(1);
    EXPECT_TRUE(gc.HUD->active_self());
    while (gc.HUD->active_self() && w->time().time < killed_at + 3) w.frames(1);
    EXPECT_FALSE(gc.HUD->active_self());  // the victory effects ran
    // The tolerance is 1.5 / 60 = 0.025 s, because the HUD is looked at only once per frame.
    EXPECT_NEAR(w->time().time - killed_at, 2.0, 1.5 / 60);
}

TEST_F(EnemyDamageTest, NoVictoryOnceTheClockHasRunOut) {
    GameController& gc = mission(0.0f);
    // mission() leaves this false, so it is set again before the kill.
    gc.ObjCheck = true;
    EnemyDamage& heli = target("Helicopter", 10);
    heli.ApplyDamage(10);
    // Longer than the 2 s victory delay, so a HUD still shown means no victory ran.
    w.seconds(3.0f);
    EXPECT_TRUE(gc.HUD->active_self());
}

}  // namespace
}  // namespace sp::game::testing
