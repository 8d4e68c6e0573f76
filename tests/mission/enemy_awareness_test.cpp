// Soldiers worth fighting and a player who can read the fight, in the real level 1: beats walked
// round the posts, shots heard and comrades warned, fair gunfire at range, an arc toward every
// hit's source, markers over far soldiers and a crosshair that reddens over an enemy.

#include <gtest/gtest.h>

#include <cmath>

#include "aircraft/SmoothMouseLook.h"
#include "combat/CharacterDamage.h"
#include "combat/NPCAttack.h"
#include "combat/soldier_body.h"
#include "framework/blast.h"
#include "framework/damage_indicator.h"
#include "framework/soldier_brain.h"
#include "framework/weapon_behaviour.h"
#include "mission/PlayHudMarkers.h"
#include "names/palette.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

float flat_distance(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.0f;
    return glm::distance(a, b);
}

// Degrees between where an object faces and the direction to `point`, on the ground.
float off_facing(const Object& o, glm::vec3 point) {
    glm::vec3 to = point - o.position(), f = o.forward();
    to.y = f.y = 0.0f;
    float c = glm::dot(glm::normalize(to), glm::normalize(f));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

struct Level1 : MissionWorld {
    // Autofire off: the player only shoots when a test says so.
    explicit Level1(bool press_start = true) : MissionWorld(1, [](Store& s) { s.set_int("AutoFire", 1); }) {
        if (press_start) start();
    }
    Object& soldier(int k) { return get("Enemy0_Soldier" + std::to_string(k)); }
    fw::SoldierBrain& brain(int k) { return *soldier(k).get<fw::SoldierBrain>(); }
    Object& player() { return gc().player->object(); }
    // The player stands at `feet`; the view turns to face `point`.
    void stand(glm::vec3 feet, glm::vec3 point) {
        player().set_position(feet + glm::vec3(0.0f, 0.9f, 0.0f));
        Object& cam = get("MainCamera");
        auto* look = cam.get<game::SmoothMouseLook>();
        for (int pass = 0; pass < 3; ++pass) {
            glm::vec3 to = point - cam.position(), f = cam.forward();
            float want = glm::degrees(std::atan2(to.x, to.z)), have = glm::degrees(std::atan2(f.x, f.z));
            look->rotationX += std::remainder(want - have, 360.0f);
            step(40);
        }
    }
    void face(Object& o, glm::vec3 point) {
        glm::vec3 to = point - o.position();
        o.set_euler({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
    }
};

TEST(EnemyPatrols, EachLevelOneSoldierWalksABeatOfTwoPointsFiveMetresApartNearHisPost) {
    Level1 m(false);  // no input at all, not even the start control
    const int n = 3;
    std::vector<glm::vec3> posts;
    std::vector<std::vector<bool>> reached(n);
    std::vector<float> farthest(n, 0.0f);
    m.step(20);  // a quarter second: every soldier has thought once
    for (int k = 0; k < n; ++k) {
        posts.push_back(m.brain(k).post);
        EXPECT_LT(flat_distance(posts[k], m.soldier(k).position()), 1.5f);
        ASSERT_GE(m.brain(k).patrolRoute.size(), 2u) << "soldier " << k;
        ASSERT_LE(m.brain(k).patrolRoute.size(), 4u) << "soldier " << k;
        reached[k].assign(m.brain(k).patrolRoute.size(), false);
    }
    const double until = m->time().time + 60.0;
    while (m->time().time < until) {
        m.step();
        for (int k = 0; k < n; ++k) {
            glm::vec3 at = m.soldier(k).position();
            farthest[k] = std::max(farthest[k], flat_distance(at, posts[k]));
            const auto& route = m.brain(k).patrolRoute;
            for (std::size_t i = 0; i < route.size(); ++i)
                if (flat_distance(at, route[i]) < 1.2f) reached[k][i] = true;
        }
    }
    for (int k = 0; k < n; ++k) {
        const auto& route = m.brain(k).patrolRoute;
        float widest = 0.0f;
        for (std::size_t i = 0; i < route.size(); ++i)
            for (std::size_t j = i + 1; j < route.size(); ++j)
                if (reached[k][i] && reached[k][j]) widest = std::max(widest, flat_distance(route[i], route[j]));
        EXPECT_GE(widest, 5.0f) << "soldier " << k << " reached two points at least 5 m apart";
        EXPECT_LE(farthest[k], 15.0f) << "soldier " << k << " kept within 15 m of his post";
        EXPECT_EQ(m.brain(k).state, fw::BrainState::Patrol) << "soldier " << k;
    }
}

TEST(EnemyPatrols, TheBeatIsTheSameUnderTheSameSeed) {
    std::vector<glm::vec3> first;
    for (int run = 0; run < 2; ++run) {
        Level1 m(false);
        m.step(20);
        const auto& route = m.brain(0).patrolRoute;
        ASSERT_GE(route.size(), 2u);
        if (run == 0) first = route;
        else {
            ASSERT_EQ(route.size(), first.size());
            for (std::size_t i = 0; i < route.size(); ++i) EXPECT_LT(glm::distance(route[i], first[i]), 1e-4f);
        }
    }
}

// A shot from behind a soldier at a distance: within the weapon's hearing radius he turns to
// the shooter within a second; beyond it he walks on.
TEST(EnemyHearing, AShotWithinTheHearingRadiusTurnsTheSoldierTowardTheShooterWithinASecond) {
    struct Case {
        float metres;
        bool heard;
    };
    for (Case c : {Case{30.0f, true}, Case{45.0f, false}}) {
        Level1 m;
        Object& s = m.soldier(0);
        glm::vec3 post = s.position();
        // Open ground south of his post; he faces away, and the shot goes off to the side.
        glm::vec3 shooter = post + glm::vec3(0.0f, 0.0f, -c.metres);
        m.face(s, post + glm::vec3(0.0f, 0.0f, 10.0f));
        m.stand(shooter, shooter + glm::vec3(-10.0f, 0.0f, 0.0f));
        m.face(s, post + glm::vec3(0.0f, 0.0f, 10.0f));
        // He cannot see that far here: only his ears can turn him.
        m.brain(0).sightRange = 20.0f;
        m.brain(0).ClearTarget();
        ASSERT_GT(off_facing(s, m.player().position()), 90.0f);
        ASSERT_TRUE(fw::WeaponBehaviour::current->TryFire());
        m.step(60);
        if (c.heard) {
            EXPECT_LT(off_facing(s, m.player().position()), 20.0f) << c.metres << " m";
            EXPECT_NE(m.brain(0).state, fw::BrainState::Patrol);
        } else {
            EXPECT_GT(off_facing(s, m.player().position()), 45.0f) << c.metres << " m";
            EXPECT_EQ(m.brain(0).state, fw::BrainState::Patrol);
        }
    }
}

// A soldier hit by the player warns his group: a comrade within 25 m comes to search, one
// farther off does not hear of it.
TEST(EnemyWarnings, AHitSoldierBringsANeighbourWithin25MetresToSearch) {
    Level1 m;
    m.stand({-70, 0, -85}, {-70, 0, -60});  // the level's start, far from all three
    glm::vec3 post0 = m.soldier(0).position();
    m.soldier(1).set_position(post0 + glm::vec3(18.0f, 0.0f, 0.0f));
    m.soldier(2).set_position(post0 + glm::vec3(-30.0f, 0.0f, 0.0f));
    m.step();
    auto& health = *m.soldier(0).get<game::CharacterDamage>();
    glm::vec3 from = m.player().position();
    health.ApplyDamage(5.0f, glm::normalize(post0 - from), from, &m.player(), true, false, nullptr, 0.0f);
    EXPECT_EQ(m.brain(1).state, fw::BrainState::Search);
    EXPECT_NE(m.brain(2).state, fw::BrainState::Search);
    glm::vec3 start1 = m.soldier(1).position();
    float before = flat_distance(start1, from);
    m.step(180);
    EXPECT_LT(flat_distance(m.soldier(1).position(), from), before - 3.0f) << "the neighbour comes to search";
    EXPECT_EQ(m.brain(2).state, fw::BrainState::Patrol) << "the far one walks his beat";
}

// One soldier against a player who stands in the open at 30 m and does nothing: the player
// lives at least five seconds, whatever the soldier carries, under several seeds.
TEST(EnemyGunfire, APlayerInTheOpenAt30MetresSurvivesOneSoldierForFiveSeconds) {
    for (const char* weapon : {"MP5", "AK-47", "M16", "LMG", "Sniper"})
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        Level1 m;
        m->random().reseed(seed);
        game::apply_soldier_weapon(*m.soldier(0).get<game::NPCAttack>(), weapon);
        for (int k : {1, 2}) m.soldier(k).set_active(false);
        Object& s = m.soldier(0);
        glm::vec3 post = s.position();
        glm::vec3 feet = post + glm::vec3(0.0f, 0.0f, -30.0f);
        m.stand(feet, post);
        fw::SoldierBrain& b = m.brain(0);
        b.attackRange = 35.0f;  // he fires from where he stands rather than closing in
        b.strafeMax = 0.0f;     // and stays at 30 m
        b.patrolRoute.clear();
        s.set_position(post);
        m.step(30);  // his legs stop where they were heading
        m.face(s, m.player().position());
        m.gc().player->hitPoints = m.gc().player->maximumHitPoints;
        double firstShot = -1.0;
        const double limit = m->time().time + 30.0;
        while (m->time().time < limit && !m.gc().player->dead()) {
            m.step();
            if (firstShot < 0 && s.get<game::NPCAttack>()->shots_fired() > 0) firstShot = m->time().time;
            ASSERT_NEAR(flat_distance(s.position(), m.player().position()), 30.0f, 1.5f);
        }
        ASSERT_GE(firstShot, 0.0) << weapon << ", seed " << seed << ": he opened fire";
        double lived = m->time().time - firstShot;
        EXPECT_GE(lived, 5.0) << weapon << ", seed " << seed;
    }
}

struct ArcCase {
    glm::vec3 offset;  // the attacker's place against a player facing +z
    float angle;       // where the arc must point
};

// A soldier's shot lands: an arc at the screen's edge points at him, follows the view as the
// player turns, and fades within a second or so; hits with no source keep the plain flash.
TEST(DamageIndicator, AHitShowsAnArcPointingAtTheAttackerThatFades) {
    for (ArcCase c : {ArcCase{{0, 0, 2}, 0.0f}, ArcCase{{2, 0, 0}, 90.0f}, ArcCase{{-2, 0, 0}, -90.0f},
                      ArcCase{{1.4f, 0, -1.4f}, 135.0f}}) {
        Level1 m;
        glm::vec3 feet{-70, 0, -85};
        m.stand(feet, feet + glm::vec3(0, 0, 10));
        Object& s = m.soldier(0);
        s.set_position(feet + c.offset);
        m.face(s, feet);
        fw::SoldierBrain& b = m.brain(0);
        b.set_enabled(false);  // one shot, fired here, and no burst after it
        b.lastSeenTargetPos = m.player().position() - glm::vec3(0, 0.45f, 0);
        b.target = &m.player();
        float hp = m.gc().player->hitPoints;
        auto* gun = s.get<game::NPCAttack>();
        gun->FireOneShot();
        ASSERT_LT(m.gc().player->hitPoints, hp) << "the shot landed";
        Object& indicator = m.get("DamageIndicator");
        int live = 0;
        float angle = 0.0f;
        for (Object* arc : indicator.children())
            if (arc->get<Image>()->enabled_flag) {
                ++live;
                angle = *arc->get<Image>()->rotation;
            }
        ASSERT_EQ(live, 1);
        EXPECT_LT(std::abs(std::remainder(angle - c.angle, 360.0f)), 10.0f) << "attacker at " << c.angle;
        m.step(72);
        EXPECT_EQ(indicator.get<fw::DamageIndicator>()->live(), 0) << "faded";
    }
}

// A rocket's or a missile's blast beside the player points the arc at where it burst.
TEST(DamageIndicator, ABlastPointsTheArcAtItsCentre) {
    Level1 m;
    glm::vec3 feet{-70, 0, -85};
    m.stand(feet, feet + glm::vec3(0, 0, 10));
    fw::Blast blast;
    blast.center = feet + glm::vec3(-3.0f, 0.5f, -0.5f);  // on his left, a little behind
    blast.radius = 6.0f;
    blast.damage = 30.0f;
    float hp = m.gc().player->hitPoints;
    fw::detonate(*m.world, blast);
    ASSERT_LT(m.gc().player->hitPoints, hp);
    auto& indicator = *m.get("DamageIndicator").get<fw::DamageIndicator>();
    ASSERT_EQ(indicator.live(), 1);
    float expected = indicator.bearing(blast.center);
    EXPECT_LT(expected, -90.0f);
    for (Object* arc : m.get("DamageIndicator").children()) {
        if (arc->get<Image>()->enabled_flag) {
            EXPECT_NEAR(*arc->get<Image>()->rotation, expected, 1.0f);
        }
    }
}

TEST(DamageIndicator, TheArcKeepsPointingAtTheAttackerAsThePlayerTurns) {
    Level1 m;
    glm::vec3 feet{-70, 0, -85};
    m.stand(feet, feet + glm::vec3(0, 0, 10));
    auto& indicator = *m.get("DamageIndicator").get<fw::DamageIndicator>();
    glm::vec3 attacker = m.player().position() + glm::vec3(10, 0, 0);
    m.soldier(0).set_position(attacker);
    m.gc().player->ApplyDamage(1.0f, &m.soldier(0), false);
    ASSERT_EQ(indicator.live(), 1);
    // He now turns right, toward the attacker: the arc swings round to the front.
    Object& cam = m.get("MainCamera");
    cam.get<game::SmoothMouseLook>()->rotationX += 90.0f;
    m.step(20);
    float angle = 0.0f;
    for (Object* arc : m.get("DamageIndicator").children())
        if (arc->get<Image>()->enabled_flag) angle = *arc->get<Image>()->rotation;
    EXPECT_LT(std::abs(angle), 25.0f);
}

TEST(EnemyMarkers, AFarSoldierInViewCarriesAMarkerThatWallsAndNearnessHide) {
    struct Case {
        const char* what;
        glm::vec3 soldier;
        bool marked;
    };
    // The player looks north; a building (x -66 to -54, z -31 to -19) stands in the way of the
    // third case.
    const glm::vec3 feet{-60, 0, -85};
    for (Case c : {Case{"58 m in the open", {-40, 0, -30}, true}, Case{"20 m away", {-60, 0, -65}, false},
                   Case{"75 m behind a building", {-60, 0, -10}, false}}) {
        Level1 m;
        for (int k : {1, 2}) m.soldier(k).set_active(false);
        m.stand(feet, feet + glm::vec3(0, 0, 10));
        m.soldier(0).set_position(c.soldier);
        m.brain(0).patrolRoute.clear();
        m.step(20);
        EXPECT_EQ(m.get("EnemyMarkers").get<game::EnemyMarkers>()->shown(), c.marked ? 1 : 0) << c.what;
    }
}

TEST(EnemyCrosshair, TheCrosshairTurnsRedOverAnEnemyAndBackOffHim) {
    Level1 m;
    glm::vec3 feet{-70, 0, -85};
    m.stand(feet, feet + glm::vec3(0, 0, 10));
    Image& cross = *m.get("crosshairObj").get<Image>();
    m.step();
    EXPECT_NE(cross.color.r, palette::Red.r);
    Object& s = m.soldier(0);
    m.brain(0).set_enabled(false);
    s.set_position(m.get("MainCamera").position() + glm::vec3(0, -1.3f, 8));
    m.step(2);
    EXPECT_EQ(cross.color.r, palette::Red.r);
    EXPECT_EQ(cross.color.g, palette::Red.g);
    s.set_position(feet + glm::vec3(20, 0, 0));
    m.step(2);
    EXPECT_NE(cross.color.g, palette::Red.g);
}

TEST(KillCounter, TheTwoFiguresReadAsKillsOfTotal) {
    Level1 m;
    m.step(30);
    EXPECT_EQ(m.text("EnemiesLeft") + " " + m.text("KillsOfTotal") + " " + m.text("TotalEnemies"), "0 / 3");
    Rect kills = rect_of(m.get("EnemiesLeft")), slash = rect_of(m.get("KillsOfTotal")),
         total = rect_of(m.get("TotalEnemies"));
    EXPECT_LT(kills.x, slash.x);
    EXPECT_LT(slash.x, total.x);
    EXPECT_FLOAT_EQ(kills.y, total.y) << "one line";
}

}  // namespace
}  // namespace sp::testing
