// The autopilot plays level 1 of the mission scene headless, with a fixed seed, and wins it in
// time through the player's input alone; and the report it prints.

#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "app/options.h"
#include "framework/weapon_behaviour.h"
#include "tests/combat/mission_wiring.h"
#include "tests/support/test_world.h"

namespace sp::app {
namespace {

TEST(AutopilotLevel, WinsLevelOneInTimeWithAFixedSeed) {
    sp::testing::TestWorld tw;
    World& w = *tw;
    w.random().reseed(20261223);
    game::testing::wire_mission_combat(w);
    AutopilotReport r = play_level(w, 1, tw.dt, 200.0);
    ASSERT_EQ(r.result, "won") << format_report(r);
    EXPECT_GT(r.timeLeft, 0.0f);
    EXPECT_EQ(r.kills, 3);
    EXPECT_EQ(r.coinsPaid, 1100 + 200 * r.headShots);
    EXPECT_EQ(r.unlocked, std::vector<int>{2});
    // The kills came from the player's own weapon, fired by autofire.
    int shots = 0;
    for (auto* weapon : w.find_components<fw::WeaponBehaviour>(true)) shots += weapon->shotsFired;
    EXPECT_GT(shots, 0);
}

TEST(AutopilotLevel, BringsDownLevelTwosHelicopterAndWinsWithTheDefaultSeed) {
    sp::testing::TestWorld tw;
    World& w = *tw;
    w.random().reseed(Options{}.seed);
    game::testing::wire_mission_combat(w);
    AutopilotReport r = play_level(w, 2, tw.dt, 200.0);
    ASSERT_EQ(r.result, "won") << format_report(r);
    EXPECT_EQ(r.kills, 4);  // three soldiers and the helicopter
    EXPECT_EQ(w.find_any("Enemy1_Helicopter0"), nullptr);
}

TEST(AutopilotLevel, ReportNamesResultTimeKillsHeadShotsCoinsAndUnlocks) {
    AutopilotReport r;
    r.level = 4;
    r.result = "won";
    r.timeLeft = 75.2f;
    r.kills = 4;
    r.headShots = 1;
    r.coinsPaid = 1300;
    r.unlocked = {5};
    EXPECT_EQ(format_report(r),
              "autopilot: level 4 won\n"
              "  time left: 01:15\n"
              "  kills: 4\n"
              "  head shots: 1\n"
              "  coins paid: 1300\n"
              "  levels unlocked: 5\n");
    r.result = "lost";
    r.unlocked.clear();
    EXPECT_NE(format_report(r).find("levels unlocked: none\n"), std::string::npos);
}

}  // namespace
}  // namespace sp::app
