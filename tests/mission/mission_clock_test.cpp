/*
 * Checks the mission countdown from its text format to the frame where it runs out, and the
 * separate start countdown. The mission tests load the scene through MissionWorld, then read or
 * overwrite the static CountDownTimer::instance, so the world has to be built first. Time moves
 * only when a test steps frames, which lets it place the clock just short of zero.
 */
#include <gtest/gtest.h>

#include "mission/CountDownTimer.h"
#include "mission/CountDownTimerForMultiplayerStart.h"
#include "mission/clock_format.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

using game::CountDownTimer;

// 59.5 rounds to 60 and carries into 01:00, while 58.5 goes to the even 58. Below zero the
// expected minutes are the floor of t/60 and the seconds keep their own sign: -61 gives -2 and -1,
// -0.4 gives -1 and 0.
TEST(MissionClock, DisplayRoundsSecondsHalfToEvenAndKeepsTheSign) {
    struct Case {
        float t;
        const char* text;
    };
    const Case cases[] = {
        {150.0f, "02:30"}, {119.6f, "02:00"}, {119.4f, "01:59"}, {0.4f, "00:00"},   {600.0f, "10:00"},
        {59.5f, "01:00"},  {58.5f, "00:58"},  {-1.0f, "-01:-01"}, {-0.4f, "-01:00"}, {-61.0f, "-02:-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::clock_text(c.t), c.text) << c.t;
}

TEST(MissionClock, LimitsComeFromTheStoredMission) {
    struct Case {
        int last_level;
        float seconds;
    };
    for (Case c : {Case{7, 160}, Case{11, 210}, Case{1000, 600}, Case{100, 120}, Case{0, 120}}) {
        // The selected level is held at 1 in each case, so a differing limit can only come from
        // the stored LastLevel.
        MissionWorld m(c.last_level, {}, 1);
        m.step();
        EXPECT_FLOAT_EQ(CountDownTimer::instance->totalTime, c.seconds) << c.last_level;
    }
}

TEST(MissionClock, StandsStillDuringTheBriefingAndWhilePaused) {
    MissionWorld m(7);
    m.step(120);
    EXPECT_FLOAT_EQ(CountDownTimer::instance->totalTime, 160.0f);
    EXPECT_EQ(m.text("timer"), "02:40");
    m.start();
    // start() has already run one frame of play, so 59 more make 60 frames, or one second: 160
    // down to 159.
    m.step(59);
    EXPECT_NEAR(CountDownTimer::instance->totalTime, 159.0f, 1e-3);
    m.back_key();
    float paused_at = CountDownTimer::instance->totalTime;
    m.step(300);
    EXPECT_FLOAT_EQ(CountDownTimer::instance->totalTime, paused_at);
}

TEST(MissionClock, TimeOverEndsTheMissionOnce) {
    MissionWorld m(3);
    // At 1/64 s a frame, 0.03 drops to 0.014375 after one step and crosses zero on the second,
    // which pins time over to a known frame.
    m.dt = 1.0f / 64.0f;
    m.start();
    m.get("victoryEffectImage").set_active(true);
    CountDownTimer::instance->totalTime = 0.03f;
    m.step();
    EXPECT_FALSE(game::GameController::isGameover);
    m.step();
    // Same frame: the flag, the heading, the interstitial step and the game-over screen.
    EXPECT_TRUE(game::GameController::isGameover);
    EXPECT_FLOAT_EQ(CountDownTimer::instance->totalTime, 0.0f);
    EXPECT_EQ(m.text("gameOverText"), "Time Over!");
    EXPECT_FALSE(m.shown("victoryEffectImage"));
    EXPECT_TRUE(m.shown("GameOverPanel"));
    EXPECT_EQ(m->time().scale, 0.0f);
    EXPECT_EQ(m.events_named("lvl_3_Failed"), 1);
    EXPECT_TRUE(m->is_scheduled(*CountDownTimer::instance, "LevelCompShowAds"));
    m.step(200);
    EXPECT_EQ(m.text("timer"), "00:00");
    EXPECT_TRUE(m->is_scheduled(*CountDownTimer::instance, "LevelCompShowAds")) << "game time stands still";
    EXPECT_EQ(m.ad_requests(0), 1) << "the interstitial request of the time-over frame";
    // The scheduled call waits on game time, so it stays pending at scale 0; 70 frames at scale 1
    // give it about 1.09 s.
    m->time().scale = 1.0f;
    m.step(70);
    EXPECT_FALSE(m->is_scheduled(*CountDownTimer::instance, "LevelCompShowAds")) << "the banners ran";
    EXPECT_EQ(m.events_named("lvl_3_Failed"), 1);
}

TEST(MissionClock, AfterADeathTheDisplayRunsBelowZeroWithoutASecondReport) {
    MissionWorld m(1);
    m.dt = 1.0f / 64.0f;
    m.start();
    m.gc().player->hitPoints = 0.0f;
    m.step();
    CountDownTimer::instance->totalTime = 0.5f;
    // 0.5 - 1.5 leaves -1.0; the death heading must survive the crossing of zero.
    m.step(96);  // 1.5 s
    EXPECT_EQ(m.text("timer"), "-01:-01");
    EXPECT_EQ(m.text("gameOverText"), "YOU ARE DEAD");
}

TEST(StartCountdown, CountsWholeSecondsThenGoThenHides) {
    testing::TestWorld w;
    w.dt = 0.05f;
    Object& o = w->create("Countdown");
    auto& label = o.add<Label>();
    auto& c = o.add<game::CountDownTimerForMultiplayerStart>();
    c.timer = &label;
    c.totalTime = 3.4f;
    std::vector<std::string> shown;
    double go_at = -1;
    // Only changes of the label are recorded. From 3.4 it takes about 2.9 s to reach GO! and one
    // more to hide, within the 5 s that 100 frames allow.
    for (int i = 0; i < 100 && o.active_self(); ++i) {
        w.frames(1);
        if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
        if (label.text == "GO!" && go_at < 0) {
            go_at = w->time().time;
            EXPECT_NEAR(c.totalTime, 0.5f, 0.051f) << "0.5 already rounds to 0";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"03", "02", "01", "GO!"}));
    EXPECT_FALSE(o.active_self());
    EXPECT_NEAR(w->time().time - go_at, 1.0, 0.051);
}

}  // namespace
}  // namespace sp::testing
