// The whole campaign, played from a fresh store through the menu, the shop and every mission with
// the default seed, is won; and the content keeps it a climb worth buying weapons for.

#include <gtest/gtest.h>

#include <sstream>

#include "app/autopilot/autopilot_run.h"
#include "app/autopilot/campaign_run.h"
#include "app/host.h"
#include "app/options.h"
#include "content/level_data.h"
#include "engine/core/statics.h"
#include "framework/weapon_stats.h"
#include "tests/combat/mission_wiring.h"
#include "tests/support/test_world.h"

namespace sp::app {
namespace {

std::string describe(const std::vector<CampaignLevel>& run) {
    std::ostringstream out;
    for (const auto& r : run)
        out << "level " << r.level << (r.won ? " won" : " lost") << " weapon " << r.weapon << " retries "
            << r.retries << " coins " << r.coins << "\n";
    return out.str();
}

TEST(CampaignRun, WinsAllEighteenLevelsFromAFreshStoreBuyingBetterWeaponsOnTheWay) {
    Statics::instance().reset_all();
    Options options;
    options.memory_store = true;
    auto world = make_world(options);
    const auto run = play_campaign(*world, options.dt);
    SCOPED_TRACE(describe(run));
    ASSERT_EQ(run.size(), 18u);
    for (const auto& r : run) EXPECT_TRUE(r.won) << "level " << r.level;
    // The shop is used as the coins come in: the carried weapon only ever gets better, and more
    // than one purchase is made over the campaign.
    for (std::size_t i = 1; i < run.size(); ++i) EXPECT_GE(run[i].weapon, run[i - 1].weapon);
    EXPECT_GT(run.back().weapon, run.front().weapon);
}

TEST(CampaignRun, TheStartingWeaponAloneDoesNotWinTheLastLevel) {
    sp::testing::TestWorld tw;
    World& w = *tw;
    w.random().reseed(Options{}.seed);
    game::testing::wire_mission_combat(w);
    AutopilotReport r = play_level(w, 18, tw.dt, 300.0);
    EXPECT_EQ(r.result, "lost") << format_report(r);
}

TEST(CampaignContent, LevelsNeverGetEasierAndDearerWeaponsComeLater) {
    const auto& levels = content::shipped_campaign().levels;
    auto weakest = [](const content::LevelSpec& l) {
        int hp = l.enemies.front().hitPoints;
        for (const auto& e : l.enemies) hp = std::min(hp, e.hitPoints);
        return hp;
    };
    for (std::size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(levels[i].level));
        EXPECT_GE(levels[i].enemies.size(), levels[i - 1].enemies.size());
        EXPECT_GT(weakest(levels[i]), weakest(levels[i - 1]));
    }
    const fw::WeaponTable& t = fw::WeaponTable::standard();
    EXPECT_EQ(t.at(0).price, 0) << "the starting weapon is free";
    for (int i = 1; i < fw::kShopWeaponCount; ++i) EXPECT_GT(t.at(i).price, t.at(i - 1).price) << "weapon " << i;
}

}  // namespace
}  // namespace sp::app
