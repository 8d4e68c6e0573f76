/*
 * Checks that start_mission turns a MissionChoice into the stored keys and static selections the
 * mission reads, then loads the scene with game time running. The scene has to be registered
 * before the call, and each accepted choice gets a fresh world so that nothing stored by one case
 * can satisfy the next.
 */
#include <gtest/gtest.h>

#include "content/mission_scene.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "mission/GameController.h"
#include "mission/mission_start.h"
#include "names/scenes.h"
#include "names/store_keys.h"
#include "tests/support/test_world.h"

namespace sp::testing {
namespace {

using game::MissionChoice;

TEST(StartMission, SetsWhatTheMenuWouldAndLoadsTheMission) {
    struct Case {
        const char* what;
        MissionChoice choice;
        int last_level;
        int selected;
        bool tdm;
        int index;
    };
    const Case cases[] = {
        {"level 7", MissionChoice::campaign(7), 7, 7, false, 0},
        {"practice", MissionChoice::practice(), 100, 1, false, 0},
        {"team deathmatch", MissionChoice::team_deathmatch(1), 1000, -1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        content::register_mission_scene();
        // Left over from a paused mission and an earlier team deathmatch choice.
        w->time().scale = 0.0f;
        // Starts from the opposite of the expected mode, so the check below passes only if
        // start_mission really writes it.
        game::MainUI::Record(*w).MultiplayerMode = !c.tdm;

        ASSERT_TRUE(game::start_mission(*w, c.choice));
        EXPECT_EQ(w->scene_index(), scenes::Mission.index);
        EXPECT_EQ(keys::read(w->store(), keys::LastLevel), c.last_level);
        // The selection can differ from LastLevel: practice stores 100 but selects level 1, and
        // team deathmatch stores 1000 with -1 selected.
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, c.selected);
        EXPECT_EQ(game::MainUI::MultiplayerChosen(), c.tdm);
        EXPECT_EQ(keys::read(w->store(), keys::index), c.index);
        EXPECT_EQ(w->time().scale, 1.0f);
        ASSERT_TRUE(game::GameController::instance);
        EXPECT_EQ(game::GameController::instance->isTDM, c.tdm);
    }
}

TEST(StartMission, RefusesALevelOutsideTheCampaignAndChangesNothing) {
    TestWorld w;
    content::register_mission_scene();
    for (int level : {0, 19}) {
        // The throw has to come before any write: LastLevel stays absent and the selection stays
        // at -1.
        EXPECT_THROW(game::start_mission(*w, MissionChoice::campaign(level)), std::invalid_argument) << level;
        EXPECT_FALSE(keys::has(w->store(), keys::LastLevel));
        EXPECT_EQ(game::LevelSelection::selectedLvlIdx, -1);
    }
}

}  // namespace
}  // namespace sp::testing
