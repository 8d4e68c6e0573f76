// The autopilot plays the mission scene headless, with the game's default seed, and wins the
// first eight levels in time through the player's input alone, with the starting MP5; and the
// report it prints.

#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "app/options.h"
#include "framework/weapon_behaviour.h"
#include "mission/PlayHud.h"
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

TEST(AutopilotLevel, WinsLevelsOneToEightWithTheStartingWeaponAndDefaultSeed) {
    for (int level = 1; level <= 8; ++level) {
        sp::testing::TestWorld tw;
        World& w = *tw;
        w.random().reseed(Options{}.seed);
        game::testing::wire_mission_combat(w);
        AutopilotReport r = play_level(w, level, tw.dt, 300.0);
        SCOPED_TRACE(format_report(r));
        EXPECT_EQ(r.result, "won");
        EXPECT_EQ(r.unlocked, std::vector<int>{level + 1});
        // Rounds go only where the crosshair rests on a soldier: the MP5's own 180 are enough,
        // and a good share of them land.
        EXPECT_LE(r.roundsFired, 180);
        EXPECT_GT(r.roundsOnSoldiers * 4, r.roundsFired);
        EXPECT_GT(r.health, 0.0f);
    }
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
    r.roundsFired = 60;
    r.roundsOnSoldiers = 24;
    r.health = 41.2f;
    r.coinsPaid = 1300;
    r.unlocked = {5};
    EXPECT_EQ(format_report(r),
              "autopilot: level 4 won\n"
              "  time left: 01:15\n"
              "  kills: 4\n"
              "  head shots: 1\n"
              "  rounds fired: 60 (on soldiers: 24)\n"
              "  health left: 42\n"
              "  coins paid: 1300\n"
              "  levels unlocked: 5\n");
    r.result = "lost";
    r.unlocked.clear();
    EXPECT_NE(format_report(r).find("levels unlocked: none\n"), std::string::npos);
}

// The report reads health as the HUD does: a living sliver rounds up, the dead (below 1) read 0.
TEST(AutopilotLevel, ReportNeverRoundsADeadPlayersHealthUp) {
    const struct {
        float health;
        int shown;
    } cases[] = {{0.0f, 0}, {0.4f, 0}, {0.99f, 0}, {-5.0f, 0}, {1.0f, 1}, {1.2f, 2}, {99.2f, 100}, {100.0f, 100}};
    for (const auto& c : cases) {
        AutopilotReport r;
        r.result = c.health < 1.0f ? "lost" : "won";
        r.health = c.health;
        EXPECT_NE(format_report(r).find("  health left: " + std::to_string(c.shown) + "\n"), std::string::npos)
            << c.health << "\n" << format_report(r);
        EXPECT_EQ(game::health_shown(c.health), c.shown) << "the HUD's figure, " << c.health;
    }
}

}  // namespace
}  // namespace sp::app
