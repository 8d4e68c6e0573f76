/*
 * Builds missions and checks how the game controller sets them up, pauses, ends, leaves and
 * reloads them. A test seeds the store through the MissionWorld callback or writes static flags,
 * moves time on with step, start or run_until, and then reads object visibility, label text, the
 * time scale and the count of logged events. After a bare step the briefing is still open, and
 * start goes on into play, so the choice between them decides which state is tested. Flags such as
 * isGameover and isNextPressed are static and outlive a world, which is why several tests set them
 * by hand first.
 */
#include <gtest/gtest.h>

#include "aircraft/SmoothMouseLook.h"
#include "engine/device/device.h"
#include "frontend/MainUI.h"
#include "mission/ad_calls.h"
#include "combat/CharacterDamage.h"
#include "tests/mission/mission_world.h"
#include "names/scenes.h"

namespace sp::testing {
namespace {

using game::GameController;

// The stored value survives only when the first-play flag is 1 and a sensitivity exists. With the
// flag at 0 a stored 7.5 goes back to 4.0, and with the flag at 1 but no value the default 4.0 is
// written.
TEST(GameControllerFirstPlay, StoresTheDefaultSensitivityOnlyWhenNeeded) {
    struct Case {
        const char* what;
        int first_play;          // -1: never stored
        float stored;            // < 0: never stored
        float expected;
    };
    const Case cases[] = {
        {"fresh install", -1, -1, 4.0f},
        {"name entered before the first mission", 1, -1, 4.0f},
        {"later mission keeps the player's value", 1, 7.5f, 7.5f},
        {"first play flag still 0 resets it", 0, 7.5f, 4.0f},
    };
    for (const Case& c : cases) {
        MissionWorld m(1, [&](Store& s) {
            // A negative case value skips the write, so the key is truly absent instead of holding
            // -1.
            if (c.first_play >= 0) s.set_int("FirstPlay", c.first_play);
            if (c.stored >= 0) s.set_float("Sensitivity", c.stored);
        });
        // The fallback of -1 matches no expected value, so a key that was not written fails here
        // instead of passing by default.
        EXPECT_FLOAT_EQ(m->store().get_float("Sensitivity", -1), c.expected) << c.what;
        EXPECT_EQ(m->store().get_int("FirstPlay", 0), 1) << c.what;
        EXPECT_FLOAT_EQ(m.gc().mouseLookComponent->sensitivity, c.expected) << c.what;
        EXPECT_EQ(m->device().target_frame_rate(), 300);
    }
}

TEST(GameControllerSetup, ClassicMissionHidesTheHudGroupAndShowsTheClassicBar) {
    MissionWorld m(4);
    m.step();
    // The mission has been stepped but not started, so the five HUD entries are still hidden
    // behind the briefing.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m.shown("obj" + std::to_string(i)));
    EXPECT_TRUE(m.shown("Classic_Bar"));
    EXPECT_FALSE(m.shown("TDM_Bar"));
    EXPECT_TRUE(m.shown("_Level"));
    EXPECT_FALSE(m.shown("MultiplayerModePanel"));
    EXPECT_FALSE(m.shown("x2Btn"));
    EXPECT_TRUE(m.gc().ObjCheck);
    EXPECT_EQ(m.gc().level, 4);
    EXPECT_FALSE(m.gc().isTDM) << "no menu record: classic mode";
}

TEST(GameControllerSetup, ClearsTheEndFlagsOfTheLastMission) {
    // The flags are raised before the world exists, as a mission that just ended would leave them;
    // setting up the new mission has to lower them.
    GameController::isGameover = true;
    GameController::isLevelComplete = true;
    GameController::pistolselectedwhenbulletemptyofcurrentgun = true;
    MissionWorld m(2);
    m.step();
    EXPECT_FALSE(GameController::isGameover);
    EXPECT_FALSE(GameController::isLevelComplete);
    EXPECT_FALSE(GameController::pistolselectedwhenbulletemptyofcurrentgun);
}

TEST(GameControllerBackKey, PausesOnlyDuringPlay) {
    struct Case {
        const char* state;
        // Brings a freshly stepped mission into the state under test; an empty function leaves the
        // briefing open.
        std::function<void(MissionWorld&)> enter;
        bool pauses;
    };
    const Case cases[] = {
        {"playing", [](MissionWorld& m) { m.start(); }, true},
        {"objectives panel open", [](MissionWorld&) {}, false},
        {"after death", [](MissionWorld& m) { m.start(); GameController::isGameover = true; }, false},
        {"victory screen", [](MissionWorld& m) { m.start(); GameController::isLevelComplete = true; }, false},
    };
    for (const Case& c : cases) {
        MissionWorld m(3);
        m.step();
        c.enter(m);
        m.back_key();
        EXPECT_EQ(m.shown("GamePausePanel"), c.pauses) << c.state;
        // Pausing shows in the time scale as well as in the panel: 0 when the key paused, an
        // untouched 1 when it was ignored.
        EXPECT_EQ(m->time().scale, c.pauses ? 0.0f : 1.0f) << c.state;
    }
}

TEST(GameControllerPause, LeavesTheFirstAndLastHudEntriesAlone) {
    MissionWorld m(1);
    m.start();
    auto& obj = m.gc().obj;
    // With three entries or more there is at least one between the first and the last, so the
    // loops below cannot pass by running zero times.
    ASSERT_GE(obj.size(), 3u);
    obj.back()->set_active(false);  // a state pause must not undo
    m.back_key();
    EXPECT_TRUE(obj.front()->active_self());
    EXPECT_FALSE(obj.back()->active_self());
    // The bound i + 1 < size stops before the last entry: with five entries it visits 1, 2 and 3.
    for (std::size_t i = 1; i + 1 < obj.size(); ++i) EXPECT_FALSE(obj[i]->active_self()) << i;
    EXPECT_FALSE(m.shown("crosshairObj"));
    EXPECT_EQ(m.text("TotalgoldPause"), "5000");
    EXPECT_EQ(m.events_named("Game Paused"), 1);

    // Both ends are flipped while paused, so a resume that switched on the whole list, or restored
    // a saved state, would show up in the next checks.
    obj.front()->set_active(false);
    obj.back()->set_active(true);
    m->find_any("ResumeBtn")->get<Button>()->click();
    EXPECT_FALSE(obj.front()->active_self());
    EXPECT_TRUE(obj.back()->active_self());
    for (std::size_t i = 1; i + 1 < obj.size(); ++i) EXPECT_TRUE(obj[i]->active_self()) << i;
    EXPECT_EQ(m->time().scale, 1.0f);
    EXPECT_FALSE(m.shown("GamePausePanel"));
    EXPECT_TRUE(m.shown("crosshairObj"));
}

TEST(GameControllerDefeat, RunsOnceOnGameTimeSchedule) {
    MissionWorld m(7);
    // A frame is 0.00390625 s. Frame 601 after the death falls at about 2.3477 s and frame 602 at
    // about 2.3516 s, so the checks at 2.345 and 2.35 s see the frames on either side of the step.
    m.dt = 1.0f / 256.0f;  // exact steps, so each moment is hit to the frame
    m.start();
    m.get("victoryEffectImage").set_active(true);
    m.gc().player->hitPoints = 1.0f;
    m.step(5);
    EXPECT_FALSE(GameController::isGameover) << "health exactly 1.0 is alive";

    // Defeat begins below 1.0, not at zero: 1.0 has just passed five frames alive, and 0.99 ends
    // the mission within one frame.
    m.gc().player->hitPoints = 0.99f;
    m.step();
    // The time of the defeat frame is the origin for the delays below: 2.35 s, 2.5 s and 2.55 s.
    double t0 = m->time().time;
    EXPECT_TRUE(GameController::isGameover);
    EXPECT_EQ(m.text("gameOverText"), "YOU ARE DEAD");
    EXPECT_TRUE(m.shown("gameOverEffect"));
    EXPECT_EQ(m.events_named("Game Over On 7 : Level"), 1);

    m.run_until(t0 + 2.345);
    EXPECT_TRUE(m.shown("victoryEffectImage")) << "interstitial not yet";
    m.run_until(t0 + 2.35);
    EXPECT_FALSE(m.shown("victoryEffectImage")) << "interstitial step at 2.35 s";
    EXPECT_EQ(m.ad_requests(0), 1);
    m.run_until(t0 + 2.49);
    EXPECT_EQ(m.ad_requests(0), 1);
    m.run_until(t0 + 2.5);
    EXPECT_EQ(m.ad_requests(0), 2) << "the banner step asks for sequence 0 again at 2.5 s";
    m.run_until(t0 + 2.545);
    EXPECT_FALSE(m.shown("GameOverPanel"));
    m.run_until(t0 + 2.55);
    EXPECT_TRUE(m.shown("GameOverPanel"));
    EXPECT_FALSE(m.shown("gameOverEffect"));
    EXPECT_EQ(m->time().scale, 0.0f);
    EXPECT_EQ(m.text("TotalgoldOver"), "5000");
    EXPECT_TRUE(m.gc().obj.front()->active_self()) << "game over leaves the first entry";
    for (std::size_t i = 1; i < m.gc().obj.size(); ++i) EXPECT_FALSE(m.gc().obj[i]->active_self());

    // The game-over panel stopped game time, so the scale is put back to 1; otherwise nothing
    // scheduled on that clock could come due in the frames that follow.
    m->time().scale = 1.0f;
    m.step(600);
    EXPECT_EQ(m.events_named("lvl_7_Failed"), 1) << "the sequence runs once";
    EXPECT_EQ(m.events_named("Game Over On 7 : Level"), 1);
}

TEST(GameControllerFrameRate, ADeveloperReadoutOfFramesDrawnThatPausingDoesNotBreak) {
    MissionWorld m(1);
    game::GameController::showFps = true;  // --show-fps; off for players
    m.dt = 1.0f / 64.0f;
    m.start();
    EXPECT_TRUE(m.shown("fps"));
    // The readout is the inverse of the frame length: 1/64 s gives 64 and 15.625 ms, and 1/50 s
    // below gives 50 and 20 ms.
    EXPECT_EQ(m.text("fps"), "FPS : 64");
    EXPECT_FLOAT_EQ(m.gc().last_msec(), 15.625f);
    m.dt = 1.0f / 50.0f;
    m->time().scale = 0.0f;  // paused: the frames are still drawn
    m.step();
    EXPECT_EQ(m.text("fps"), "FPS : 50");
    EXPECT_FLOAT_EQ(m.gc().last_msec(), 20.0f);
}

TEST(GameControllerNavigation, RestartReportsAndReloadsTheSameMission) {
    MissionWorld m(3);
    m.start();
    // Raised first, so that finding it false afterwards proves Restart clears it.
    game::MainUI::isNextPressed = true;
    Object* old_controller = &m.gc().object();
    m.gc().Restart();
    // The checks on the new scene come after a frame, which gives the requested load time to
    // replace the old one.
    m.step();
    EXPECT_EQ(m.events_named("lvl_3_Restarted"), 1);
    EXPECT_FALSE(game::MainUI::isNextPressed);
    EXPECT_EQ(m->scene_index(), scenes::Mission.index);
    EXPECT_NE(&m.gc().object(), old_controller) << "a fresh scene";
    EXPECT_EQ(m.gc().level, 3);
    EXPECT_TRUE(m.gc().ObjCheck);
}

// From level 5, Next moves to level 6 when complete6 is stored. Without that key it selects level
// 5 again, and the mission still reloads.
TEST(GameControllerNavigation, NextAsksTheMenuRecordForTheFollowingLevel) {
    struct Case {
        bool unlocked;
        int expected;
    };
    for (Case c : {Case{true, 6}, Case{false, 5}}) {
        MissionWorld m(5, [&](Store& s) {
            if (c.unlocked) s.set_int("complete6", 1);
        });
        m.start();
        m.gc().Next();
        m.step();
        EXPECT_TRUE(game::MainUI::isNextPressed);
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, c.expected);
        EXPECT_EQ(m->store().get_int("LastLevel", 0), c.expected);
        // The selection event names the following level and is logged when that level is open;
        // falling back to level 5 logs no such event.
        EXPECT_EQ(m.events_named("lvl_Level6_Selected"), c.unlocked ? 1 : 0);
        EXPECT_EQ(m->scene_index(), scenes::Mission.index);
        EXPECT_EQ(m.gc().level, c.expected) << "the mission scene loads again";
        EXPECT_FALSE(m.gc().isTDM);
    }
}

TEST(GameControllerNavigation, MenuSetsTheArrivalFlags) {
    MissionWorld m(2);
    m.start();
    // Pausing first makes the later check meaningful: a scale of 1 then shows that Menu sets time
    // running again.
    m.gc().pauseGame();
    game::MainUI::isNextPressed = true;
    // As from a button in a frame: the menu scene replaces this one only after the call.
    World::ChangeHold hold(*m);
    m.gc().Menu();
    EXPECT_FALSE(game::MainUI::isNextPressed);
    EXPECT_TRUE(game::MainUI::isHomePressed);
    EXPECT_EQ(m->time().scale, 1.0f);
    m.gc().Quit();
    EXPECT_TRUE(m->device().quit_requested());
}

TEST(GameControllerHud, PrintConsoleFuncShowsTheCountersAfterTheStart) {
    MissionWorld m(1);
    // The counters are static, so they are set before play begins, and the label should pick up
    // the 3 by itself.
    game::CharacterDamage::totalEnemies = 3;
    game::CharacterDamage::EnemyCountForKills = 0;
    m.start();
    m.step(5);
    EXPECT_EQ(m.text("TotalEnemies"), "0") << "not before 0.2 s";
    // Five frames fall short of the 0.2 s delay and fifteen are past it, so the label changes
    // between the two reads.
    m.step(10);
    EXPECT_EQ(m.text("TotalEnemies"), "3");
    EXPECT_EQ(m.text("EnemiesLeft"), "0");
}

}  // namespace
}  // namespace sp::testing
