// Level 1 won in the mission scene by damaging each enemy: the victory 2 s after the last kill,
// the completion screen 2.55 s later, the reward, the unlock and the events, in that order.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/session/runner.h"
#include "combat/CharacterDamage.h"
#include "combat/LocationDamage.h"
#include "engine/core/statics.h"
#include "framework/player_controller.h"
#include "framework/player_hit.h"
#include "frontend/LevelSelection.h"
#include "mission/GameController.h"
#include "tests/combat/mission_session_run.h"
#include "tests/support/test_world.h"
#include "names/scenes.h"

namespace sp::game::testing {
namespace {

using nlohmann::json;

// The snapshot is const, so indexing cannot add a missing object: the name must already be in it.
// The conversion throws if the value is not a boolean.
bool shown(const json& snap, const std::string& object) { return snap["objects"][object]["shown"].get<bool>(); }

// Position of the first event with this name on this channel, or -1.
long event_index(const json& snap, const std::string& service, const std::string& name) {
    const json& events = snap["events"];
    // The array is searched from the front, so two results can be compared to tell which event
    // comes earlier in the record.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i]["service"] == service && events[i]["name"] == name) return static_cast<long>(i);
    // This is below any real index, so a missing event fails a greater-than check against one that
    // was found.
    return -1;
}

TEST(LevelVictory, ScriptedSessionWinsLevelOneByDamagingEachEnemy) {
    std::string errors;
    // Soldier1 takes two hits of 50 where the others take one of 500, so a kill by accumulated
    // damage is covered too. After the last kill the waits add up to 1.9, 2.1, 4.45 and 4.65 s.
    auto snaps = run_session(R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"damage","object":"Enemy0_Soldier0","amount":500}
{"do":"seconds","s":0.5}
{"do":"damage","object":"Enemy0_Soldier1","amount":50}
{"do":"damage","object":"Enemy0_Soldier1","amount":50}
{"do":"seconds","s":0.5}
{"do":"snapshot"}
{"do":"damage","object":"Enemy0_Soldier2","amount":500}
{"do":"snapshot"}
{"do":"seconds","s":1.9}
{"do":"snapshot"}
{"do":"seconds","s":0.2}
{"do":"snapshot"}
{"do":"seconds","s":2.35}
{"do":"snapshot"}
{"do":"seconds","s":0.2}
{"do":"snapshot"}
)",
                             &errors);
    // A failed script returns no snapshots, so this stops the test before the indexing below and
    // prints what the runner wrote.
    ASSERT_EQ(snaps.size(), 6u) << errors;
    const json& two_down = snaps[0];
    const json& last_kill = snaps[1];
    const json& before_victory = snaps[2];
    const json& after_victory = snaps[3];
    const json& before_screen = snaps[4];
    const json& screen = snaps[5];

    EXPECT_EQ(two_down["statics"]["CharacterDamage.EnemyCount"], 1);
    // Searching the dumped text finds the name wherever it sits in the schedule. With one enemy
    // still standing, no victory may be pending.
    EXPECT_FALSE(two_down["scheduled"].dump().find("Victory") != std::string::npos);

    // The script lets no time pass between the last hit and this snapshot, so its time is the zero
    // for the delays below.
    double t0 = last_kill["time"].get<double>();
    EXPECT_EQ(last_kill["statics"]["CharacterDamage.EnemyCount"], 0);
    EXPECT_EQ(last_kill["statics"]["CharacterDamage.EnemyCountForKills"], 3);
    EXPECT_EQ(last_kill["objects"]["EnemiesLeft"]["text"], "3");
    EXPECT_EQ(last_kill["store"]["ints"]["TotalKilledEnemy"], 3);
    EXPECT_NE(last_kill["scheduled"].dump().find("Victory"), std::string::npos);

    EXPECT_TRUE(shown(before_victory, "HUD"));
    EXPECT_FALSE(shown(after_victory, "HUD"));
    EXPECT_TRUE(shown(after_victory, "victoryEffectImage"));
    // These check the snapshots themselves: unless they lie on either side of 2 s, the HUD checks
    // above prove nothing about the delay.
    EXPECT_LT(before_victory["time"].get<double>() - t0, 2.0);
    EXPECT_GE(after_victory["time"].get<double>() - t0, 2.0);

    EXPECT_FALSE(shown(before_screen, "LevelCompletePanel"));
    EXPECT_TRUE(shown(screen, "LevelCompletePanel"));
    // 4.55 is the 2 s before the victory plus the 2.55 s before the screen.
    EXPECT_LT(before_screen["time"].get<double>() - t0, 4.55);
    EXPECT_GE(screen["time"].get<double>() - t0, 4.55);
    EXPECT_FALSE(before_screen["store"]["ints"].contains("TotalGoldValue"));  // still the default 5000

    // The count is read back rather than assumed, so the expected gold follows it: no head shot
    // gives 6100, one gives 6300.
    int head_shots = screen["statics"]["LocationDamage.HeadShotCounter"];
    EXPECT_EQ(screen["store"]["ints"]["TotalGoldValue"], 5000 + 1100 + 200 * head_shots);
    EXPECT_EQ(screen["store"]["ints"]["complete2"], 1);
    EXPECT_TRUE(screen["statics"]["GameController.isLevelComplete"].get<bool>());
    long completed = event_index(screen, "custom", "User has Completed 1 : Level");
    long logged = event_index(screen, "eventlog", "lvl_1_Completed");
    // Without this stop a missing event would be -1, and the order checks below would pass for any
    // later event that was found.
    ASSERT_GE(completed, 0);
    EXPECT_GT(logged, completed);
    EXPECT_GT(event_index(screen, "custom", "lvl_1_Completed"), completed);
}

// The last soldier falls in time, then a hit kills the player before the victory screen: the
// level stays won and only its screen comes up (the game-over card used to come up with it).
TEST(LevelVictory, AHitAfterTheLastKillDoesNotLoseTheWonLevel) {
    std::string errors;
    // The player is hit 1 s after the kills, inside the 2 s wait. The further 6 s carry the run to
    // 7 s, well past the screen at 4.55 s.
    auto snaps = run_session(R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"damage","object":"Enemy0_Soldier0","amount":500}
{"do":"damage","object":"Enemy0_Soldier1","amount":500}
{"do":"damage","object":"Enemy0_Soldier2","amount":500}
{"do":"seconds","s":1}
{"do":"hurt_player","amount":1000}
{"do":"seconds","s":6}
{"do":"snapshot"}
)",
                             &errors);
    ASSERT_EQ(snaps.size(), 1u) << errors;
    const json& s = snaps[0];
    EXPECT_EQ(s["statics"]["GameController.isLevelComplete"], true);
    EXPECT_EQ(s["statics"]["GameController.isGameover"], false);
    EXPECT_TRUE(shown(s, "LevelCompletePanel"));
    EXPECT_FALSE(shown(s, "GameOverPanel"));
    EXPECT_EQ(s["store"]["ints"]["complete2"], 1);

}

TEST(LevelVictory, CloseHeadShotAddsItsBonusToTheLevelReward) {
    sp::testing::TestWorld tw;
    World& w = *tw;
    wire_mission_combat(w);
    // The level is chosen before the scene loads, both in the store and in the static.
    w.store().set_int("LastLevel", 1);
    LevelSelection::selectedLvlIdx = 1;
    w.load_scene(scenes::Mission.index);
    tw.frames(2);
    w.find_any("StartMissionBtn")->get<Button>()->click();
    tw.frames(2);
    fw::PlayerController* player = w.find_component<fw::PlayerController>(true);

    for (int k = 0; k < 3; ++k) {
        Object& soldier = *w.find_any("Enemy0_Soldier" + std::to_string(k));
        // The first hit lands on the head part and the other two on the soldier's root object, so
        // exactly one head shot is expected.
        Object& target = k == 0 ? *soldier.find_child("Head") : soldier;
        fw::Hit hit;
        hit.damage = 500;
        hit.attackerPos = target.position() + glm::vec3(0, 0, -6);  // close enough for a head shot
        hit.direction = {0, 0, 1};
        hit.attacker = &player->object();
        hit.isPlayer = true;
        hit.object = &target;
        hit.point = target.position();
        ASSERT_TRUE(fw::dispatch_player_hit(player, hit));
    }
    EXPECT_EQ(LocationDamage::HeadShotCounter, 1);
    // 5 s covers the 4.55 s from the last kill to the completion screen.
    tw.seconds(5.0f);
    EXPECT_TRUE(GameController::isLevelComplete);
    // 1300 is the 1100 for the level plus 200 for one head shot. The second argument of get_int is
    // the fallback for an unset total, so a reward never paid would read 5000 and fail.
    EXPECT_EQ(w.store().get_int("TotalGoldValue", 5000), 5000 + 1300);
    EXPECT_EQ(w.find_any("Head_Shots")->get<Label>()->text, "200");
}

}  // namespace
}  // namespace sp::game::testing
