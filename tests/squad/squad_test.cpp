/*
 * Tests soldiers as the builder makes them: how damage travels from a hit box to the soldier's
 * health and on to the death step, how the player's shots pass through a rule, and how a squad
 * follows and fights. The tests work on the built objects' components and then let simulated
 * frames run. Where soldiers have to move or their agents matter, the floor and the soldiers come
 * first, then the navigation build, then the frames.
 */
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "framework/soldier_brain.h"
#include "framework/weapon_behaviour.h"
#include "squad/hit_box.h"
#include "squad/player_shot.h"
#include "squad/soldier_builder.h"
#include "squad/squad_captain.h"
#include "squad/squad_gun.h"
#include "squad/squad_health.h"
#include "tests/framework/fixture.h"

namespace sp::squad {
namespace {

struct SquadTest : fw::testing::FrameworkTest {
    // Which side a soldier is on hangs on the enemy flag; the player's shot rule later tells the
    // sides apart by the tag on the soldier's root.
    Object& soldier(const char* name, const glm::vec3& at, bool enemy, float yaw = 0.0f) {
        SoldierSetup s;
        s.name = name;
        s.position = at;
        s.enemy = enemy;
        s.yaw = yaw;
        return build_soldier(*w, s);
    }
    // Neither lookup is checked, so the name must be a child that the builder gives a hit box,
    // such as "Body" or "Head".
    HitBox& part(Object& s, const char* name) { return *s.find_child(name)->get<HitBox>(); }
};

TEST_F(SquadTest, HitBoxAppliesItsMultiplierToTheSoldiersHealth) {
    struct Case {
        const char* part;
        float multiplier, damage, health;
    };
    // Health starts at 100 and loses damage times multiplier: 100 - 2.5 * 20 = 50, and 100 - 20 *
    // 6 = -20. It is not held at zero.
    const Case cases[] = {{"Body", 1.0f, 20, 80}, {"Body", 2.5f, 20, 50}, {"Head", 20.0f, 4, 20}, {"Head", 20.0f, 6, -20}};
    for (const Case& c : cases) {
        // A new soldier for each case, so that damage does not add up from one to the next.
        Object& s = soldier("S", {0, 0, 0}, true);
        HitBox& box = part(s, c.part);
        box.damageMultiplier = c.multiplier;
        box.ApplyDamage(c.damage);
        EXPECT_FLOAT_EQ(s.get<SquadHealth>()->health, c.health) << c.part << " x" << c.multiplier;
        w->destroy(s);
    }
}

TEST_F(SquadTest, DeathStepRunsOnEveryLethalHitAndWithoutOneTheSoldierDrops) {
    floor();
    Object& a = soldier("A", {0, 0, 0}, true);
    auto& health = *a.get<SquadHealth>();
    std::vector<float> seen;
    // Records the health at each call, which shows both how often the step ran and that the damage
    // had been taken off before it.
    health.deathStep.set([&](SquadHealth& h) { seen.push_back(h.health); });
    // Three hits take 100 to 40, then -20, then -30. The first is not lethal, so only the last two
    // reach the step.
    part(a, "Body").ApplyDamage(60);
    EXPECT_TRUE(seen.empty());
    part(a, "Body").ApplyDamage(60);
    part(a, "Body").ApplyDamage(10);
    EXPECT_EQ(seen, (std::vector<float>{-20, -30})) << "once per lethal hit; the game counts the first";
    EXPECT_TRUE(a.get<fw::SoldierBrain>()->enabled()) << "the game's step decides what stops";

    // This soldier has no step set, so the built-in death applies: brain, gun and agent are
    // switched off and the body is handed to physics.
    Object& b = soldier("B", {3, 0, 0}, true);
    nav.build(*w);
    w.frames(1);
    // A head hit of 10 is enough to kill from full health because the builder gives the head a
    // high multiplier.
    part(b, "Head").ApplyDamage(10);
    EXPECT_FALSE(b.get<fw::SoldierBrain>()->enabled());
    EXPECT_FALSE(b.get<SquadGun>()->enabled());
    EXPECT_FALSE(b.get<NavAgent>()->enabled());
    EXPECT_FALSE(b.get<RigidBody>()->is_kinematic()) << "the body goes limp";
    EXPECT_EQ(b.get<SquadHealth>()->deathCalls(), 1);
}

TEST_F(SquadTest, PlayersShotsGoThroughTheGamesRuleOnlyForEnemies) {
    floor();
    fw::PlayerController& p = player({0, 0.9f, -8});
    Object& enemy = soldier("Enemy1", {0, 0, 0}, true, 180);
    Object& mate = soldier("Mate1", {3, 0, 0}, false);
    std::vector<std::string> ruled;
    // A rule in the manner of the game's: half the weapon's damage, credit to the player.
    p.hooks.shotRules.add([&](const fw::Hit& hit) {
        auto at = enemy_box_hit(hit);
        if (!at) return false;
        // The hit box sits on a child object, so the soldier's name is that of its parent.
        ruled.push_back(at->box->object().parent()->name());
        at->box->healthRef->hitByPlayer = true;
        at->box->ApplyDamage(at->hit.damage * 0.5f);
        return true;
    });
    w.frames(1);
    fw::WeaponBehaviour* gun = fw::WeaponBehaviour::current.get();
    // Without spread the shot follows the camera's line exactly, which keeps the hit on the body
    // and the damage predictable.
    gun->stats.spread = 0;
    gun->stats.damage = 40;
    // Aim at the enemy's chest.
    Object* cam = w->find("FPS Player/Lean/MainCamera");
    cam->look_at(enemy.find_child("Body")->position());
    p.input->PressFire();
    w.frames(2);
    EXPECT_EQ(ruled, std::vector<std::string>{"Enemy1"});
    EXPECT_FLOAT_EQ(enemy.get<SquadHealth>()->health, 80.0f);
    EXPECT_TRUE(enemy.get<SquadHealth>()->hitByPlayer);

    // A hand-made hit on the mate asks the rules directly, with no need to aim and fire; any()
    // reports whether one of them claimed it.
    fw::Hit onMate;
    onMate.object = mate.find_child("Head");
    EXPECT_FALSE(p.hooks.shotRules.any(onMate)) << "a squad mate's root is not tagged \"Enemy\"";
    EXPECT_EQ(ruled.size(), 1u);
}

TEST_F(SquadTest, FollowersKeepNearTheCaptainAndTakeUpItsFight) {
    floor();
    Object& lead = soldier("Captain", {0, 0, 0}, true);
    auto& captain = lead.add<SquadCaptain>();
    std::vector<SquadFollower*> members;
    for (int i = 0; i < 3; ++i) {
        // The followers start more than 14 units from the captain, so ending within 8 shows that
        // they really walked.
        Object& f = soldier(("Follower" + std::to_string(i)).c_str(), {10.0f + 2 * i, 0, 10}, true);
        members.push_back(&f.add<SquadFollower>());
    }
    nav.build(*w);
    captain.SetMembers(members);
    w.seconds(8.0f);
    for (int i = 0; i < 3; ++i) {
        fw::SoldierBrain* b = members[i]->brain();
        ASSERT_TRUE(b->followPoint.has_value());
        EXPECT_EQ(b->state, fw::BrainState::Follow);
        // Each follower has its own place, and the brain may stop within followSlack of it; the
        // extra 0.5 allows for coming to rest.
        EXPECT_LT(glm::distance(b->object().position(), captain.PlaceOf(i)), b->followSlack + 0.5f) << i;
        EXPECT_LT(glm::distance(b->object().position(), lead.position()), 8.0f) << i;
    }
    Object& foe = soldier("Foe", {0, 0, 30}, false, 180);
    // Only the captain is given the target. The followers have to take it over from there within
    // the second that follows.
    lead.get<fw::SoldierBrain>()->target = &foe;
    w.seconds(1.0f);
    for (auto* m : members) EXPECT_EQ(m->brain()->target.get(), &foe) << "the captain's fight";
}

// The three stand in one line, with the mate at 4 between the shooter at 0 and the foe at 8. The
// first burst is aimed straight at the mate, so its full health is not down to a miss.
TEST_F(SquadTest, RiflesHitTheirFoesButNeverSquadMates) {
    floor();
    Object& shooter = soldier("Shooter", {0, 0, 0}, true);
    Object& mate = soldier("Mate", {0, 0, 4}, true, 180);
    Object& foe = soldier("Foe", {0, 0, 8}, false, 180);
    nav.build(*w);
    w.frames(1);
    auto& gun = *shooter.get<SquadGun>();
    gun.inaccuracy = 0;
    auto& brain = *shooter.get<fw::SoldierBrain>();
    // A running brain could overwrite lastSeenTargetPos, which is what the gun aims at here.
    brain.StopRoutines();  // aim by hand
    brain.lastSeenTargetPos = mate.position() + glm::vec3(0, 1.6f, 0);
    gun.Fire();
    w.seconds(0.5f);
    EXPECT_EQ(gun.shotsFired, 3) << "one burst";
    EXPECT_FLOAT_EQ(mate.get<SquadHealth>()->health, 100.0f);
    brain.lastSeenTargetPos = foe.position() + glm::vec3(0, 1.6f, 0);
    // Takes the mate out of the line of fire, so that the second burst can reach the foe behind.
    mate.set_active(false);
    gun.Fire();
    w.seconds(0.5f);
    EXPECT_LT(foe.get<SquadHealth>()->health, 100.0f);
}

}  // namespace
}  // namespace sp::squad
