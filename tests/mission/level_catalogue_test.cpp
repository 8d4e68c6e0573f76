/*
 * Holds the campaign's levels against a table written by hand: objective texts, clocks, enemy
 * groups and start points. Most tests build a mission for a level number, step one frame with the
 * briefing open, and read what the scene shows. Level numbers start at 1 while scene objects and
 * the level data start at 0, so level 7 uses Enemy6, _Obj6, Position6 and levels[6]. Practice and
 * an unknown level number are covered as special cases, and a last test checks the trigger volume
 * that swaps a camera for a canvas.
 */
#include <gtest/gtest.h>

#include <regex>

#include "content/level_data.h"
#include "engine/physics/collider.h"
#include "mission/CountDownTimer.h"
#include "mission/OjbectiveCanvas.h"
#include "mission/level_table.h"
#include "tests/mission/mission_world.h"
#include "names/tags.h"

namespace sp::testing {
namespace {

// What the screen should say for one level. The HUD line and the panel line are separate texts and
// may differ: level 10 has 3 head shots on the HUD and 4 on the panel.
struct Row {
    int level;
    const char* hud;
    const char* panel_line;
    const char* clock;  // the briefing's "Total Time" and the clock agree
};
// Written out from the briefing sheet, not from the code's table; read as English.
const Row kRows[] = {
    {1, "Kill All Enemies", "No Head Shots", "02:00"},
    {2, "Destroy 1 Helicopter", "No Head Shots", "02:20"},
    {3, "Kill 1 With a Head Shot", "1 Head Shot", "02:40"},
    {4, "Find the Enemy, Kill All Enemies", "1 Head Shot", "03:00"},
    {5, "2 Head Shots", "2 Head Shots", "03:20"},
    {6, "Kill All Enemies With the MP5", "2 Head Shots", "03:20"},
    {7, "Kill All Enemies", "3 Head Shots", "02:40"},
    {8, "Kill All Enemies With the AK-47, 2 Head Shots", "3 Head Shots", "03:00"},
    {9, "3 Head Shots", "3 Head Shots", "03:00"},
    {10, "3 Head Shots", "4 Head Shots", "03:20"},
    {11, "3 Head Shots", "4 Head Shots", "03:30"},
    {12, "4 Head Shots", "6 Head Shots", "03:00"},
    {13, "4 Head Shots", "6 Head Shots", "03:10"},
    {14, "2 Head Shots", "3 Head Shots", "02:30"},
    {15, "Kill All in Time", "6 Head Shots", "02:40"},
    {16, "3 Head Shots", "6 Head Shots", "02:30"},
    {17, "4 Head Shots", "6 Head Shots", "02:20"},
    {18, "6 Head Shots", "6 Head Shots", "02:30"},
};

// The shipped table itself: a count other than one takes the plural, wherever it stands.
TEST(LevelCatalogue, ObjectiveTextsCountHeadShotsInEnglish) {
    // Captures the count and the optional plural s. The count must stand directly before the
    // words, so "Kill 1 With a Head Shot" is not matched, while "No Head Shots" is and needs the
    // plural.
    const std::regex count(R"((\d+|No) Head Shot(s?)\b)");
    for (int level = 1; level <= game::kLevelCount; ++level) {
        const game::LevelRow& row = *game::level_row(level);
        for (std::string text : {std::string(row.hud_objective), std::string(row.panel_head_shots)}) {
            // One text can hold several counts, so the loop goes through all matches and not just
            // the first.
            for (std::sregex_iterator it(text.begin(), text.end(), count), end; it != end; ++it) {
                bool one = (*it)[1] == "1";
                EXPECT_EQ((*it)[2] == "s", !one) << "level " << level << ": \"" << text << "\"";
            }
        }
    }
}

TEST(LevelCatalogue, EveryLevelActivatesItsGroupStartPointObjectiveAndPanel) {
    const auto& data = content::shipped_campaign();
    for (const Row& r : kRows) {
        MissionWorld m(r.level);
        m.step();
        SCOPED_TRACE("level " + std::to_string(r.level));
        for (int i = 0; i < 18; ++i) {
            // Checking all 18 groups, and not only the wanted one, also catches a second group
            // left active.
            EXPECT_EQ(m.shown("Enemy" + std::to_string(i)), i == r.level - 1) << "group " << i;
            EXPECT_EQ(m.shown("_Obj" + std::to_string(i)), i == r.level - 1) << "panel object " << i;
        }
        // Moved onto the start point (it then settles on the ground).
        glm::vec3 at = m.get("FPS Player").position();
        glm::vec3 start = data.levels[r.level - 1].start;
        EXPECT_FLOAT_EQ(at.x, start.x);
        EXPECT_FLOAT_EQ(at.z, start.z);
        // The height is compared with the scene's Position object and with a tolerance, because
        // settling on the ground shifts it slightly; x and z must match the level data.
        EXPECT_NEAR(at.y, m.get("Position" + std::to_string(r.level - 1)).position().y, 0.05f);
        EXPECT_EQ(m.gc().Objective, r.hud);
        EXPECT_EQ(m.text("ObjText"), r.hud);
        EXPECT_EQ(m.text("Obj0"), "Kill All Enemies");
        EXPECT_EQ(m.text("Obj1"), r.panel_line);
        EXPECT_EQ(m.text("Obj2"), std::string("Total Time ") + r.clock);
        EXPECT_EQ(m.text("timer"), r.clock) << "the clock shows its own limit during play";
        EXPECT_EQ(m.events_named("User has Started " + std::to_string(r.level) + " Level"), 1);
        const auto& spec = data.levels[r.level - 1];
        const std::size_t aircraft = spec.aircraft.helicopters.size() + spec.aircraft.jets.size();
        // Its enemies, and one object with what its aircraft use.
        EXPECT_EQ(m.gc().Enemy[r.level - 1]->children().size(), spec.enemies.size() + aircraft + (aircraft ? 1 : 0));
    }
}

// Neighbouring levels may be equal in enemy count and in the first enemy's hit points, but neither
// may drop. The front() calls rely on every level having at least one enemy.
TEST(LevelCatalogue, GroupsGrowThroughTheCampaign) {
    const auto& levels = content::shipped_campaign().levels;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i].enemies.size(), levels[i - 1].enemies.size()) << "level " << i + 1;
        EXPECT_GE(levels[i].enemies.front().hitPoints, levels[i - 1].enemies.front().hitPoints) << "level " << i + 1;
    }
    // Rules out a flat campaign, which the comparisons above would accept.
    EXPECT_GT(levels.back().enemies.size(), levels.front().enemies.size());
}

// Practice has its own panel text but uses level 1's enemy group and objective. Its limit of 120 s
// is what the panel writes as 02:00.
TEST(LevelCatalogue, PracticeShowsItsOwnPanelAndPlaysLevelOne) {
    MissionWorld m(game::kPracticeMission);
    m.get("_Obj4").set_active(true);  // left alone by the practice panel
    m.step();
    EXPECT_EQ(m.text("Obj0"), "Practice Mode");
    EXPECT_EQ(m.text("Obj1"), "");
    EXPECT_EQ(m.text("Obj2"), "Total Time 02:00");
    EXPECT_TRUE(m.shown("_Obj4"));
    EXPECT_TRUE(m.shown("Enemy0"));
    EXPECT_EQ(m.gc().Objective, "Kill All Enemies");
    EXPECT_FLOAT_EQ(game::CountDownTimer::instance->totalTime, 120.0f) << "the scene's practice limit";
}

TEST(LevelCatalogue, AnUnknownLevelShowsNoGroupAndKeepsTheSceneObjective) {
    // Level 1000 has no row in the table, so setup has nothing to activate and no start point to
    // move the player to.
    MissionWorld m(1000, {}, 0);
    m.gc().Objective = "Scene objective";
    // A group switched on beforehand shows that setup hides the groups actively and does not just
    // leave them as they were.
    m.get("Enemy3").set_active(true);  // left visible in the scene
    m.get("FPS Player").set_position({12, 0.9f, 34});
    glm::vec3 before = m.get("FPS Player").position();
    m.step();
    for (int i = 0; i < 18; ++i) EXPECT_FALSE(m.shown("Enemy" + std::to_string(i))) << i;
    EXPECT_FLOAT_EQ(m.get("FPS Player").position().x, before.x);
    EXPECT_FLOAT_EQ(m.get("FPS Player").position().z, before.z);
    EXPECT_EQ(m.text("ObjText"), "Scene objective");
    EXPECT_EQ(m.text("Obj0"), "") << "team deathmatch leaves the panel alone";
}

TEST(LevelCatalogue, LevelCheckerReopensTheBriefing) {
    MissionWorld m(2);
    m.start();
    m.gc().MultiCheck = true;
    // Confirms that start closed the briefing, so the true value after LevelChecker comes from
    // that call.
    EXPECT_FALSE(m.gc().ObjCheck);
    m.gc().LevelChecker(2);
    EXPECT_TRUE(m.gc().ObjCheck);
    EXPECT_FALSE(m.gc().MultiCheck);
}

}  // namespace
}  // namespace sp::testing

namespace sp::testing {
namespace {

// Calls the exit handler directly with each collider, so nothing has to move through the volume.
// What decides is the tag of the object that owns the collider.
TEST(ObjectiveCanvas, OnlyThePlaneLeavingTheVolumeSwitchesTheView) {
    TestWorld w;
    Object& canvas = w->create("BriefingCanvas");
    // The canvas starts off and the camera on, so the plane's exit has to change both.
    canvas.set_active(false);
    Object& camera = w->create("PlaneCamera");
    auto& zone = w->create("ExitZone").add<game::OjbectiveCanvas>();
    zone.Canvas = &canvas;
    zone.Camera = &camera;
    Object& player = w->create("FPS Player");
    player.set_tag(tags::Player);
    Object& plane = w->create("Plane");
    plane.set_tag(tags::PlaneC);
    auto& player_box = player.add<BoxCollider>();
    auto& plane_box = plane.add<BoxCollider>();
    w.frames(1);

    // The player goes first: after the plane has left, the canvas would already be on and a wrong
    // reaction to the player could not be seen.
    zone.on_trigger_exit(player_box);
    EXPECT_FALSE(canvas.active_self());
    EXPECT_TRUE(camera.active_self());
    zone.on_trigger_exit(plane_box);
    EXPECT_TRUE(canvas.active_self());
    EXPECT_FALSE(camera.active_self());
}

}  // namespace
}  // namespace sp::testing
