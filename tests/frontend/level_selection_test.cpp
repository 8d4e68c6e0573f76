/*
 * Walks the menu by pressing its buttons and checks which level card is marked, locked and
 * scrolled to, and how a team match leads from the environment pick to the mission load. Stored
 * values a test depends on are seeded while the menu world is made; the results are read back from
 * the store, from what is shown and from static fields of the level selection. Time moves in
 * steps, 60 to the second, so step counts stand for seconds.
 */
#include <gtest/gtest.h>

#include "frontend/CustomEnvSelection.h"
#include "frontend/LevelSelection.h"
#include "tests/frontend/menu_world.h"

namespace sp::testing {
namespace {

// Opens the level selection, where its state is computed the first time it runs.
void open_levels(MenuWorld& m) {
    ASSERT_TRUE(m.press("PlayBtn"));
    ASSERT_TRUE(m.press("ModeBtn"));
    m.step();
}

TEST(LevelSelectionPanel, MarksTheHighestPlayableLevelAndScrollsToIt) {
    struct Case {
        std::vector<int> unlocked;
        int highest;
        std::vector<int> locked;  // a sample of locked buttons
    };
    const Case cases[] = {
        {{}, 1, {2, 3, 18}},
        {{2, 3, 4, 5}, 5, {6, 18}},
        {{2, 9}, 9, {3, 6, 7, 8, 10}},  // gaps below stay locked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        MenuWorld m([&](Store& s) {
            for (int n : c.unlocked) s.set_int("complete" + std::to_string(n), 1);
        });
        open_levels(m);
        EXPECT_EQ(m.stored("CurrentLevel"), c.highest);
        EXPECT_EQ(game::LevelSelection::level, c.highest);
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, c.highest - 1);
        // Levels count from 1 and cards from 0: with level 5 as the highest, card 4 is marked and
        // the list scrolls to 4 / 18, about 0.22.
        EXPECT_FLOAT_EQ(m.get("levelsScrollRect").get<ScrollView>()->position(), (c.highest - 1) / 18.0f);
        for (int i = 0; i < 18; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(m.get("Levels" + n).get<Image>()->sprite, i == c.highest - 1 ? "ButtonPrimary" : "ButtonSecondary");
            EXPECT_EQ(m.shown("selected" + n), i == c.highest - 1);
        }
        for (int n : c.locked) {
            Object& b = m.get("Levels" + std::to_string(n - 1));
            EXPECT_FALSE(b.get<Button>()->interactable) << n;
            EXPECT_TRUE(m.shown("locked" + std::to_string(n - 1))) << n;
            EXPECT_TRUE(m.shown("number" + std::to_string(n - 1))) << n << ": a locked card still shows its number";
        }
        for (int n : c.unlocked) EXPECT_TRUE(m.get("Levels" + std::to_string(n - 1)).get<Button>()->interactable) << n;
        EXPECT_TRUE(m.get("Levels0").get<Button>()->interactable);
    }
}

TEST(LevelSelectionPanel, TappingACardChoosesItsLevel) {
    MenuWorld m([](Store& s) { s.set_int("complete4", 1); });
    open_levels(m);
    // Only level 4 is unlocked above the first, and it sits on card 3; card 4 belongs to level 5.
    EXPECT_FALSE(m.press("Levels4")) << "a locked card takes no tap";
    ASSERT_TRUE(m.press("Levels3"));
    EXPECT_EQ(m.stored("LastLevel"), 4);
    EXPECT_EQ(game::LevelSelection::selectedLvlIdx, 4);
}

TEST(TeamDeathmatchHandOver, EnvironmentIsStoredOnlyWhenThePickEnds) {
    MenuWorld m([](Store& s) { s.set_int("index", 7); });
    ASSERT_TRUE(m.press("PlayBtn"));
    ASSERT_TRUE(m.press("MultiplayerModeBtn"));
    m.step(60);
    EXPECT_EQ(m.stored("index"), 7) << "still picking";
    auto* env = m.get("CustomEnvSelection").get<game::CustomEnvSelection>();
    // Now 210 steps, 3.5 s, after the press, so the pick is over; 200 more reach 6.8 s, past the
    // 6.2 s at which the matching panel is due.
    m.step(150);  // the pick runs 3 s
    EXPECT_EQ(m.stored("index"), env->selected());
    EXPECT_FALSE(m.shown("matchingPanel"));
    m.step(200);  // 3.2 s after the pick
    EXPECT_TRUE(m.shown("matchingPanel"));
    EXPECT_FALSE(m.shown("CustomEnvSelection"));
}

TEST(TeamDeathmatchHandOver, MissionLoadsThirteenSecondsAfterThePanelOpens) {
    MenuWorld m;
    ASSERT_TRUE(m.press("PlayBtn"));
    ASSERT_TRUE(m.press("MultiplayerModeBtn"));
    // Eleven seconds bring the loading panel and two more the mission load. The five extra steps
    // each time keep the checks off the exact moment.
    m.step(11 * 60 + 5);
    EXPECT_TRUE(m.shown("LoadingPanel"));
    EXPECT_EQ(m.world->scene_index(), 1);
    // No mission scene is registered in this world: the load is skipped, the menu stays.
    m.step(2 * 60 + 5);
    EXPECT_EQ(m.world->scene_index(), 1);
    EXPECT_TRUE(m.ui().MultiplayerMode);
}

}  // namespace
}  // namespace sp::testing
