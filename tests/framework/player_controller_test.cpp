/*
 * Exercises the player controller's health, death, healing, hunger and hook steps in a stepped
 * world. ApplyDamage and HealPlayer change hitPoints at once, while regeneration, starving and
 * scheduled calls need time to pass, so those tests advance the clock to just before a deadline
 * and then past it. Hooks set on the player watch these steps or take the place of the framework's
 * own.
 */
#include <gtest/gtest.h>

#include "framework/damage_flash.h"
#include "framework/lean_collider.h"
#include "framework/weapon_behaviour.h"
#include "tests/framework/fixture.h"

namespace sp::fw::testing {
namespace {

struct PlayerTest : FrameworkTest {
    PlayerController* p = nullptr;
    void SetUp() override {
        floor();
        p = &player();
        w.frames(1);
        audio.take_played();
    }
};

TEST_F(PlayerTest, DamageLowersHealthWithAFloorAtZeroAndDiesBelowOne) {
    struct Case {
        float start, damage;
        bool belowZero;
        float health;
        bool dead;
    };
    // Death is health below 1, not at 0: 100 - 99 leaves 1 and he lives, 100 - 99.5 leaves 0.5 and
    // he dies. The rows share one player, and setting hitPoints is all that revives him between
    // them.
    const Case cases[] = {
        {100, 30, false, 70, false},  {100, 99, false, 1, false},  {100, 99.5f, false, 0.5f, true},
        {20, 50, false, 0, true},     {20, 50, true, -30, true},   {0.5f, 0, false, 0.5f, true},
    };
    for (const Case& c : cases) {
        p->hitPoints = c.start;
        p->showHealthBelowZero = c.belowZero;
        p->ApplyDamage(c.damage, nullptr, false);
        EXPECT_FLOAT_EQ(p->hitPoints, c.health) << c.start << " - " << c.damage;
        EXPECT_EQ(p->dead(), c.dead) << c.start << " - " << c.damage;
        w.frames(1);
        EXPECT_EQ(sounds_named("player_death"), c.dead ? 1 : 0) << c.start << " - " << c.damage;
    }
}

TEST_F(PlayerTest, GameDeathStepTakesOverAndCanScheduleTheRestart) {
    int deaths = 0, restarts = 0;
    p->hooks.death.set([&](PlayerController& c) {
        ++deaths;
        c.schedule("RestartPlayer", 3.0f);
        return true;
    });
    p->hooks.restart.set([&](PlayerController&) { ++restarts; });
    p->ApplyDamage(150, nullptr, false);
    w.frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(sounds_named("player_death"), 0) << "the game's step replaced the framework's death sound";
    // The restart is due 3 seconds after the death: 2.9 falls short of it and another 0.2 goes
    // past.
    w.seconds(2.9f);
    EXPECT_TRUE(p->dead());
    w.seconds(0.2f);
    EXPECT_FALSE(p->dead());
    EXPECT_FLOAT_EQ(p->hitPoints, 100.0f);
    EXPECT_EQ(restarts, 1);
}

TEST_F(PlayerTest, DeadStateStepRunsInEveryDamageAndHealingStepWhileDead) {
    int calls = 0;
    p->hooks.deadState.set([&](PlayerController& c) {
        ++calls;
        c.hitPoints = 0;
    });
    // At full health the heal adds nothing, so the two hits go from 100 to 90 and then below zero;
    // if it had counted, the 95 would leave 5 and no death.
    p->HealPlayer(10);
    p->ApplyDamage(10, nullptr, false);
    EXPECT_EQ(calls, 0) << "alive";
    p->ApplyDamage(95, nullptr, false);
    EXPECT_EQ(calls, 1) << "the lethal hit itself";
    p->HealPlayer(50);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(p->hitPoints, 0.0f) << "healing does not bring the dead back";
    p->usePlayerHunger = true;
    w.frames(3);
    EXPECT_EQ(calls, 5) << "the hunger step of each frame";
}

TEST_F(PlayerTest, RegenerationWaitsForItsDelayThenHeals) {
    p->regenerateHealth = true;
    p->regenDelay = 2.0f;
    p->regenRate = 10.0f;
    p->ApplyDamage(50, nullptr, false);
    w.seconds(1.9f);
    EXPECT_FLOAT_EQ(p->hitPoints, 50.0f);
    // This makes 3.0 seconds since the hit, one second past the delay, so 10 points at 10 a
    // second.
    w.seconds(1.1f);
    EXPECT_NEAR(p->hitPoints, 60.0f, 0.5f) << "about a second of healing";
    w.seconds(10.0f);
    EXPECT_FLOAT_EQ(p->hitPoints, 100.0f) << "never past the maximum";
}

TEST_F(PlayerTest, StarvingCostsHealthEveryIntervalOnceHungerIsFull) {
    p->usePlayerHunger = true;
    p->hungerPoints = p->maxHungerPoints;
    p->starveDamage = 5.0f;
    p->starveInterval = 1.0f;
    w.seconds(0.9f);
    EXPECT_FLOAT_EQ(p->hitPoints, 100.0f);
    // After 2.1 seconds in all the damage has come in whole ticks of 5, so 10 is lost, not 10.5.
    w.seconds(1.2f);
    EXPECT_FLOAT_EQ(p->hitPoints, 90.0f) << "two ticks, at 1 s and 2 s";
}

TEST_F(PlayerTest, StartStepsRunBeforeTheFirstFrameAndAimRunsBeforeTheWeaponFires) {
    int starts = 0;
    PlayerController& q = player({5, 0.9f, 0});
    // The hook is added after the player exists and still runs, because the start steps wait for
    // his first frame.
    q.hooks.start.add([&](PlayerController&) { ++starts; });
    // An autofire-like step: sets the fire-hold flag, and the weapon fires in the same frame.
    q.hooks.aim.set([](PlayerController& c) { c.input->fireHold = true; });
    w.frames(1);
    EXPECT_EQ(starts, 1);
    ASSERT_NE(WeaponBehaviour::current.get(), nullptr);
    EXPECT_EQ(WeaponBehaviour::current->shotsFired, 1);
    q.RunStartSteps();
    EXPECT_EQ(starts, 2);
}

TEST_F(PlayerTest, HitsOnTheLeanColliderAndDamageMessagesReachThePlayer) {
    Object* lean = w->find("FPS Player/Lean");
    ASSERT_NE(lean, nullptr);
    lean->get<LeanCollider>()->ApplyDamage(25);
    EXPECT_FLOAT_EQ(p->hitPoints, 75.0f);
    Object* flashImage = w->find_any("DamageFlashImage");
    EXPECT_TRUE(flashImage->active_self()) << "the damage indicator flashed";
    w.seconds(0.5f);
    EXPECT_FALSE(flashImage->active_self());
    // No frame runs after this message, so the flash has to start within the call itself.
    EXPECT_EQ(p->object().send_message("OnDamage", 2.0f), 1);
    EXPECT_TRUE(p->damageFlash->flashing());
}

}  // namespace
}  // namespace sp::fw::testing
