// Team deathmatch soldiers: the target search, the respawner, the death step and the player's
// shot rule.

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/CharacterDamage.h"
#include "combat/tdm/CustomAI_Enemy.h"
#include "combat/tdm/RespawnTDMChar.h"
#include "engine/physics/rigid_body.h"
#include "combat/tdm/tdm_soldiers.h"
#include "engine/core/scene.h"
#include "framework/hit.h"
#include "framework/player_hit.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "names/tags.h"
#include "squad/hit_box.h"
#include "squad/squad_health.h"
#include "tests/mission/tdm_match.h"

namespace sp::game {
namespace {

using testing::TdmMatch;

TEST(TdmTargetSearch, NearestFoeEveryFiveSecondsFromHalfASecondTiesToTheFirstListed) {
    sp::testing::TestWorld t;
    World& w = *t.world;
    Object& a = w.create("A");
    a.set_tag("Player");
    a.set_position({3, 0, 0});
    Object& b = w.create("B");
    b.set_tag("Player");
    b.set_position({-3, 0, 0});  // as near as A, listed after it
    // Steps in hundredths of a second up to a world time. The small slack keeps rounding in the
    // summed time from causing one step too many.
    auto until = [&](double time) {
        while (w.time().time + 1e-6 < time) w.step(0.01f);
    };
    // The seeker joins late, so its delay must count from its own start and not from the world's.
    // Starting at 10.01 s, it searches at about 10.51, 15.51 and 20.51 s, and the checks sit just
    // before and just after these times.
    until(10.0);
    Object& seeker = w.create("Seeker");
    auto& ai = seeker.add<CustomAI_Enemy>();
    // It comes into play with the next frame, at 10.01 s.
    until(10.5);
    EXPECT_EQ(ai.closest.get(), nullptr) << "not before 0.5 s";
    until(10.53);
    EXPECT_EQ(ai.closest.get(), &a);
    // Both tagged objects were gathered as candidates, so A was chosen over an equally near B and
    // not for want of another.
    EXPECT_EQ(ai.gos.size(), 2u);
    b.set_position({0, 0, 1});  // now nearer; seen only at the next search
    until(15.5);
    EXPECT_EQ(ai.closest.get(), &a);
    until(15.53);
    EXPECT_EQ(ai.closest.get(), &b);
    // Inactive objects drop out of the search. The one at 20.51 s finds nobody and must leave the
    // earlier choice in place instead of clearing it.
    a.set_active(false);
    b.set_active(false);
    until(20.53);
    EXPECT_EQ(ai.closest.get(), &b) << "no candidate: the last choice stands";
}

TEST(TdmTargetSearch, SquadMatesHuntTheEnemySideOnly) {
    sp::testing::TestWorld t;
    World& w = *t.world;
    // The mate stands at the origin, right where the seeker is, while the foe is 30 m away. A
    // search by distance alone would pick the mate.
    Object& mate = w.create("Mate");
    mate.set_tag("Player");
    Object& foe = w.create("Foe");
    foe.set_tag("OtherPlayers");
    foe.set_position({0, 0, 30});
    Object& seeker = w.create("Companion");
    auto& ai = seeker.add<CustomAI_Enemy>();
    // Set before the first frame, so the side is known by the time of the first search at half a
    // second.
    ai.isCompanion = true;
    t.seconds(0.6f);
    EXPECT_EQ(ai.closest.get(), &foe);
}

// A respawner with four spawn points a side and templates that journal what they made.
struct RespawnTest : ::testing::Test {
    // The world is declared first, since the reference below binds to it and members are
    // initialised in the order of declaration.
    sp::testing::TestWorld t;
    World& w = *t.world;
    RespawnTDMChar* r = nullptr;
    void SetUp() override {
        // The templates make bare named objects, so a respawn can be checked by counting names.
        // The name is captured by value because the registry keeps the function after the loop has
        // ended.
        for (const char* name : {"T0", "T1", "T2", "Mate"})
            TemplateRegistry::instance().add(name, [name](World& world, Object* parent) -> Object& {
                return world.create(name, parent);
            });
        Object& host = w.create("Respawner");
        r = &host.add<RespawnTDMChar>();
        // Each point carries its index in both position and rotation: point 2 stands at x = 20 and
        // is turned by 60 degrees. A test can thus tell which point was used and whether both
        // values came from the same one.
        for (int i = 0; i < 4; ++i) {
            Object& p = w.create("P" + std::to_string(i));
            p.set_position({10.0f * i, 0, 0});
            p.set_euler({0, 30.0f * i, 0});
            r->enemySpawnPoints.emplace_back(&p);
            r->companionSpawnPoints.emplace_back(&p);
        }
        r->enemyToSpawn = {"T0", "T1", "T2"};
        r->companionToSpawn = "Mate";
        t.frames(1);
    }
    // Returns whatever bears the template's name, so its size is the number of soldiers made from
    // that template so far.
    std::vector<Object*> spawned(const std::string& name) {
        std::vector<Object*> out;
        for (Object* o : w.find_all_named(name)) out.push_back(o);
        return out;
    }
};

// Two enemy deaths overlap: id 2 at 0 s and id 0 at 1 s. Each request has to keep its own id
// through the 3 s wait; if the latest id were read at the end of the wait, T0 would appear twice
// and T2 not at all.
TEST_F(RespawnTest, EachRespawnBringsBackTheSoldierThatDiedAtOneWholeSpawnPoint) {
    EXPECT_EQ(RespawnTDMChar::instance.get(), r);
    r->EnemyRespawn(2);
    t.seconds(1.0f);
    r->EnemyRespawn(0);
    r->CompanionRespawn();
    // Now at 3.05 s: the first wait is over, and the second still has almost a second to go.
    t.seconds(2.05f);
    EXPECT_EQ(spawned("T2").size(), 1u) << "the first death's soldier, 3 s after it";
    EXPECT_TRUE(spawned("T0").empty());
    t.seconds(1.0f);
    EXPECT_EQ(spawned("T0").size(), 1u) << "not a second copy of the latest death";
    EXPECT_EQ(spawned("T2").size(), 1u);
    EXPECT_EQ(spawned("Mate").size(), 1u);
    EXPECT_EQ(r->lastEnemyId(), 0);

    // Many respawns: each stands exactly on one point, with that point's rotation, and the
    // last point of the list is used too.
    std::set<int> used;
    // With four equally likely points, 40 draws leave one unused about once in 25,000 runs, so a
    // missing point means that the choice cannot reach it.
    for (int k = 0; k < 40; ++k) {
        // Called directly, this spawns at once without the 3 s wait.
        Object* o = r->RespawnEnemy();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent(), &r->object());
        // Turns the position back into the point's index, for instance x = 30 into 3. The rotation
        // is then compared with that same index, which catches a position and a rotation drawn
        // separately.
        int i = static_cast<int>(std::lround(o->position().x / 10.0f));
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 4);
        EXPECT_NEAR(o->euler().y, 30.0f * i, 0.01f) << "position and rotation of one point";
        used.insert(i);
    }
    EXPECT_EQ(used.size(), 4u);
}

TEST_F(RespawnTest, AnIdWithoutTemplateOrAnEmptyListIsReportedNotSpawned) {
    // Only ids 0 to 2 have templates. The bad id is accepted at first and reported when its wait
    // ends, hence the 3.1 s before the log is read.
    r->EnemyRespawn(7);
    t.seconds(3.1f);
    EXPECT_TRUE(TdmMatch::logged_line("no enemy template for soldier id 7"));
    // With no point to stand on, the respawn returns null even though the companion template
    // itself exists.
    r->companionSpawnPoints.clear();
    EXPECT_EQ(r->RespawnCompanion(), nullptr);
}

// ------------------------------------------------------------------ in a match

// The enemy side's framework soldier that falls is the one that stands up again, a respawn interval
// later, as it was built: at one spawn point (its position and rotation), full hit points, limbs
// back under the animation, hunted under its side's tag, in the registries, solid to the player,
// its target search starting afresh. Nothing new is built, and its next death counts as the first.
TEST(TdmFrameworkRespawn, TheFallenSoldierStandsUpAgainAsItWasBuilt) {
    TdmMatch m;
    m.spawn();
    World& w = *m.world;
    auto* spawner = w.find_component<fw::SoldierSpawner>();
    ASSERT_TRUE(spawner);
    ASSERT_EQ(spawner->alive(), 2);
    // These references are held across the death and the return. That works only because the same
    // object is reused, which the checks further down confirm.
    fw::SoldierBrain& brain = *spawner->spawned[0];
    Object& body = brain.object();
    auto& health = *body.get<CharacterDamage>();
    Object& chest = *body.find_child("Chest");
    // Taken before the shot, as the ragdoll moves the limbs and the rest pose could not be read
    // afterwards.
    const glm::vec3 chestAtRest = chest.local_position();
    const int soldiers = static_cast<int>(w.find_all_named(kFrameworkEnemyName).size());
    // The counter is static and may already hold kills from earlier tests, so only the increase is
    // compared.
    const int killsBefore = CharacterDamage::EnemyCountForKills;
    auto* player = w.find_component<fw::PlayerController>();
    ASSERT_TRUE(player && player->movement && player->movement->capsule);
    Collider& capsule = *player->movement->capsule;
    Collider& chestShape = *chest.get<Collider>();

    // Far more damage than the soldier can take, so that this one shot surely kills.
    m.shoot(chest, 1000.0f);
    m.step();
    ASSERT_TRUE(health.ragdollActive);
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, killsBefore + 1);
    EXPECT_FALSE(chest.get<RigidBody>()->is_kinematic()) << "the body falls as a ragdoll";
    EXPECT_TRUE(PhysicsWorld::of(w)->collision_ignored(chestShape, capsule)) << "the player walks through the fallen";
    m.run_for(1.0);
    EXPECT_NE(chest.local_position(), chestAtRest);
    EXPECT_EQ(spawner->alive(), 1);
    // Together with the second already run this makes 3.1 s, just past the respawn interval of 3
    // s.
    m.run_for(2.1);

    ASSERT_FALSE(body.destroyed());
    EXPECT_EQ(spawner->alive(), 2);
    // The spawner must list this very brain again. A count of two alive would also be met by a
    // newly built soldier.
    EXPECT_TRUE(std::any_of(spawner->spawned.begin(), spawner->spawned.end(), [&](auto& r) { return r.get() == &brain; }));
    EXPECT_EQ(static_cast<int>(w.find_all_named(kFrameworkEnemyName).size()), soldiers) << "no soldier built anew";
    bool atAPoint = false;
    // A point matches only if position and rotation both fit. The absolute value is needed because
    // a quaternion and its negative describe the same rotation; 0.999 allows a turn of about five
    // degrees.
    for (auto& p : spawner->spawnPoints)
        if (p && glm::distance(p->position(), body.position()) < 0.5f &&
            glm::abs(glm::dot(p->rotation(), body.rotation())) > 0.999f)
            atAPoint = true;
    EXPECT_TRUE(atAPoint) << "position and rotation of one spawn point";
    EXPECT_EQ(health.hitPoints, health.initial_hit_points());
    EXPECT_FALSE(health.ragdollActive);
    EXPECT_EQ(body.tag(), tags::OtherPlayers);
    EXPECT_TRUE(brain.enabled());
    EXPECT_TRUE(fw::SoldierRegistry::of(w)->Contains(brain));
    EXPECT_FALSE(health.healthofEnemyBar->active_self());
    EXPECT_FALSE(PhysicsWorld::of(w)->collision_ignored(chestShape, capsule)) << "the living block the player again";
    // The limbs are checked only after another step, when the animation has had a frame in which
    // to take them back.
    m.step();
    EXPECT_EQ(chest.local_position(), chestAtRest);
    EXPECT_TRUE(chest.get<RigidBody>()->is_kinematic()) << "the limbs follow the animation again";
    auto& ai = *body.get<CustomAI_Enemy>();
    EXPECT_FALSE(ai.closest) << "its first search waits half a second, as a new soldier's";
    m.run_for(CustomAI_Enemy::kFirstSearchDelay + 0.05);
    EXPECT_TRUE(ai.closest);
    const glm::vec3 stoodAt = body.position();
    m.run_for(2.0);
    EXPECT_GT(glm::distance(body.position(), stoodAt), 1.0f) << "it goes after its foe";

    // A second death through the same references shows that nothing from the first one still
    // blocks the ragdoll or the kill count.
    m.shoot(chest, 1000.0f);
    m.step();
    EXPECT_TRUE(health.ragdollActive) << "it dies again";
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, killsBefore + 2) << "and the kill counts again";
}

TEST(TdmDeathStep, ScoresRespawnsAndCreditsThePlayerOnlyWhenItsShotCounted) {
    TdmMatch m;
    m.spawn();
    GameController& gc = m.gc();
    Object& enemy = m.squad_soldier(true);
    Object& credited = m.squad_soldier(true);
    Object& mate = m.squad_soldier(false);
    auto health = [](Object& o) { return o.get<squad::SquadHealth>(); };

    // The player's side gets its point for any fallen enemy. The player's own kills stay at zero
    // because hitByPlayer was not set.
    health(enemy)->ApplyDamage(500);  // killed by someone else
    EXPECT_EQ(gc.playerScore, 1);
    EXPECT_EQ(gc.playerKills, 0);
    EXPECT_FALSE(health(enemy)->enabled());
    EXPECT_EQ(enemy.find_child("Animator")->tag(), "DeadEnemy") << "it leaves the squad's search";

    // Sets by hand the flags that a counted shot of the player would leave. The death step reads
    // them for the credit and then clears them, so they cannot carry over to the next death.
    health(credited)->hitByPlayer = true;
    health(credited)->headShot = true;
    health(credited)->ApplyDamage(500);
    EXPECT_EQ(gc.playerScore, 2);
    EXPECT_EQ(gc.playerKills, 1);
    EXPECT_EQ(gc.playerKillStreak, 1);
    EXPECT_EQ(gc.headShots, 1);
    EXPECT_FALSE(health(credited)->hitByPlayer) << "flags cleared";

    // A fallen mate is a point for the other side and leaves the player's figures alone.
    health(mate)->ApplyDamage(500);
    EXPECT_EQ(gc.enemyScore, 1);

    // Later calls of the step only refresh the labels.
    for (Object* o : {&enemy, &credited, &mate}) health(*o)->ApplyDamage(50);
    EXPECT_EQ(gc.playerScore, 2);
    EXPECT_EQ(gc.enemyScore, 1);
    EXPECT_EQ(gc.playerKills, 1);
    EXPECT_EQ(m.text("enemyScoreText"), "1");
    EXPECT_EQ(m.text("playerScoreText"), "2");

    // Counted after the repeated damage and with the fallen still in place, so any additional
    // soldier would show as a higher number.
    int before = m.count_named(squad_enemy_template(0)) + m.count_named(kSquadMateTemplate);
    // The soldiers are back at about 3.0 s and have then been up for some 0.1 s, which is less
    // than the search delay. That is why the foe is still unset below, and why waiting one more
    // delay is enough.
    m.seconds(3.1f);
    EXPECT_EQ(m.count_named(squad_enemy_template(0)) + m.count_named(kSquadMateTemplate), before)
        << "the fallen come back themselves, no copy for a repeat";
    for (Object* o : {&enemy, &credited, &mate}) {
        auto& h = *health(*o);
        EXPECT_TRUE(h.enabled()) << o->name();
        EXPECT_FLOAT_EQ(h.health, h.startingHealth);
        EXPECT_FALSE(h.diedOnce);
        EXPECT_TRUE(h.gunAiming->enabled()) << "its brain runs again";
        EXPECT_TRUE(h.rigidBodies[0]->is_kinematic()) << "stood up, no longer a ragdoll";
    }
    EXPECT_EQ(enemy.find_child("Animator")->tag(), "OtherPlayers") << "hunted again";
    // Each searches for a foe half a second after coming back, as a new soldier does.
    auto& ai = *enemy.get<CustomAI_Enemy>();
    EXPECT_FALSE(ai.closest);
    m.seconds(CustomAI_Enemy::kFirstSearchDelay);
    EXPECT_TRUE(ai.closest);
    // A second death of a soldier brought back counts and brings it back again.
    health(enemy)->ApplyDamage(500);
    EXPECT_EQ(gc.playerScore, 3);
    m.seconds(3.1f);
    EXPECT_TRUE(health(enemy)->enabled());
}

TEST(TdmWeaponDrop, AKillsWeaponRefillsThePlayerWhoWalksOverItUnlessHeIsFull) {
    TdmMatch m;
    m.spawn();
    fw::PlayerController& p = *m.gc().player;
    fw::WeaponBehaviour& gun = *p.inventory->current();
    // Kills an enemy in the player's name and returns the weapon lying where it fell. Drops are
    // matched by distance because an earlier one may still lie around; null means that none was
    // found near the body.
    auto kill_and_find_drop = [&](int id) -> Object* {
        Object& enemy = m.squad_soldier(true, id);
        enemy.get<squad::SquadHealth>()->hitByPlayer = true;
        enemy.get<squad::SquadHealth>()->ApplyDamage(500);
        Object* found = nullptr;
        for (Object* d : m->find_all_named(kWeaponDropTemplate, false))
            if (glm::distance(d->position(), enemy.position()) < 0.5f) found = d;
        return found;
    };

    Object* full = kill_and_find_drop(0);
    ASSERT_TRUE(full);
    // Half a metre to the side is within reach, so only the full ammunition can be the reason that
    // the drop stays.
    p.object().set_position(full->position() + glm::vec3(0.5f, 0.9f, 0.0f));
    m.step(2);
    EXPECT_TRUE(full->shown()) << "a full weapon leaves the drop lying";
    EXPECT_EQ(gun.ammo, gun.stats.spareAmmo);

    // The player leaves the first drop before his ammunition is lowered. Otherwise that drop would
    // refill him and spoil the second half of the test.
    p.object().set_position({20, 0.9f, 20});
    m.step();
    gun.ammo = 5;
    Object* drop = kill_and_find_drop(1);
    ASSERT_TRUE(drop);
    p.object().set_position(drop->position() + glm::vec3(0.0f, 0.9f, 3.0f));
    m.step(2);
    EXPECT_TRUE(drop->shown()) << "3 m away is out of reach";
    EXPECT_EQ(gun.ammo, 5);
    p.object().set_position(drop->position() + glm::vec3(0.0f, 0.9f, 1.0f));
    m.step(2);
    EXPECT_FALSE(drop->shown()) << "taken";
    // A drop gives two magazines, capped at the weapon's spare limit. With a magazine of 30, for
    // example, 5 would become 65 unless the limit is lower.
    EXPECT_EQ(gun.ammo, std::min(gun.stats.spareAmmo, 5 + 2 * gun.stats.magazine));
}

// The stored mode scales the player's damage: mode 1 halves it (40 to 20), mode 2 quarters it (40
// to 10), and mode 0 lets nothing through.
TEST(TdmShotRule, PlayerCreditAndDamageByTheStoredFireMode) {
    struct Case {
        int autoFire;
        float damage, expected;
    };
    for (const Case& c : {Case{1, 40, 20}, Case{2, 40, 10}, Case{0, 40, 0}}) {
        // A fresh match per case, so that health and stored mode start clean each time.
        TdmMatch m(0, c.autoFire);
        m.spawn();
        // Written after the spawn, as the mission start would overwrite it, and it is the only way
        // to get the 0 of the last case.
        m.world->store().set_int("AutoFire", c.autoFire);  // the mission start stores 1 or 2
        Object& s = m.squad_soldier(true);
        auto& h = *s.get<squad::SquadHealth>();
        float start = h.health;
        m.shoot(*s.find_child("Body"), c.damage);
        EXPECT_FLOAT_EQ(start - h.health, c.expected) << "AutoFire " << c.autoFire;
    }

    TdmMatch m;
    m.spawn();
    Object& s = m.squad_soldier(true);
    auto& h = *s.get<squad::SquadHealth>();
    m.shoot(*s.find_child("Head"), 1);  // multiplier 20: a head shot at any health
    EXPECT_TRUE(h.headShot);
    EXPECT_TRUE(h.hitByPlayer);
    // Well above the nearly dead range, so the body shot takes the credit away again. Only
    // hitByPlayer is judged anew with each shot; headShot stays set once it was earned.
    h.health = 50;
    m.shoot(*s.find_child("Body"), 2);
    EXPECT_FALSE(h.hitByPlayer) << "a later body shot on a healthy soldier";
    EXPECT_TRUE(h.headShot) << "keeps its value";
    // Low enough that a mere body shot earns the player the credit, and still enough to survive
    // the shot of 2.
    h.health = 8;
    m.shoot(*s.find_child("Body"), 2);
    EXPECT_TRUE(h.hitByPlayer) << "nearly dead";

    // A hit on the soldier's root lands on its chest box (multiplier 1), through the same rule.
    float before = h.health = 60;
    m.shoot(s, 40);
    EXPECT_FLOAT_EQ(before - h.health, 20.0f);
}

}  // namespace
}  // namespace sp::game
