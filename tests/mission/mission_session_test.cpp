/*
 * Runs whole missions from scripts of one JSON command per line and judges them only by the
 * snapshots that come back. Each snapshot command adds one entry, in script order, holding the
 * scene, objects, events, store and statics of that moment. The tests therefore check the number
 * of snapshots before they index into them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"
#include "tests/support/session_script.h"

namespace sp::testing {
namespace {

// A failed run is reported with its error text but does not stop the test; whatever snapshots were
// taken are still returned.
std::vector<nlohmann::json> run_script(const std::string& script, int* code) {
    ScriptRun r = run_script_session(script);
    *code = r.code;
    EXPECT_EQ(*code, 0) << r.errors;
    return r.snaps;
}

// Logged events also go to the event-log channel, so counting without the service filter could
// count one event twice.
int count(const nlohmann::json& events, const std::string& name) {
    int n = 0;
    for (auto& e : events)
        if (e["name"] == name && e["service"] == "custom") ++n;
    return n;
}

// Level 7 starts at 160 s, and 10 s of play leave 02:30 at the pause. The 5 s spent paused must
// not count. The 151 s after resuming outlast the 150 s left, so the last snapshot falls after
// time over.
TEST(MissionSession, LevelSevenPausedResumedAndTimedOut) {
    int code = 0;
    auto snaps = run_script(R"({"do":"mission","level":7}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"press","name":"StartMissionBtn"}
{"do":"seconds","s":10}
{"do":"key","key":"Escape"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"seconds","s":5}
{"do":"press","name":"ResumeBtn"}
{"do":"seconds","s":151}
{"do":"snapshot"}
)",
                            &code);
    ASSERT_EQ(snaps.size(), 3u);
    const auto& brief = snaps[0];
    EXPECT_EQ(brief["scene"], 2);
    EXPECT_EQ(brief["objects"]["timer"]["text"], "02:40");
    EXPECT_EQ(brief["objects"]["ObjText"]["text"], "Kill All Enemies");
    EXPECT_EQ(brief["objects"]["Obj2"]["text"], "Total Time 02:40");
    // Enemy groups are numbered from 0, so level 7 shows Enemy6.
    EXPECT_TRUE(brief["objects"]["Enemy6"]["shown"]);

    const auto& paused = snaps[1];
    EXPECT_TRUE(paused["objects"]["GamePausePanel"]["shown"]);
    EXPECT_EQ(paused["objects"]["timer"]["text"], "02:30");
    EXPECT_FALSE(paused["objects"]["obj1"]["shown"]);
    EXPECT_TRUE(paused["objects"]["obj0"]["shown"]);
    EXPECT_EQ(count(paused["events"], "Game Paused"), 1);

    const auto& over = snaps[2];
    EXPECT_TRUE(over["objects"]["GameOverPanel"]["shown"]);
    EXPECT_EQ(over["objects"]["gameOverText"]["text"], "Time Over!");
    EXPECT_EQ(over["objects"]["timer"]["text"], "00:00");
    EXPECT_FALSE(over["objects"]["GamePausePanel"]["shown"]);
    EXPECT_EQ(count(over["events"], "lvl_7_Failed"), 1);
    EXPECT_EQ(over["statics"]["GameController.isGameover"], true);
}

TEST(MissionSession, TeamDeathmatchGoesThroughTheMenuRecord) {
    int code = 0;
    auto snaps = run_script(R"({"do":"mission","tdm":true,"env":0}
{"do":"frames","n":2}
{"do":"snapshot"}
)",
                            &code);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0]["store"]["ints"]["LastLevel"], 1000);
    EXPECT_TRUE(snaps[0]["objects"]["TDM_Bar"]["shown"]);
    EXPECT_FALSE(snaps[0]["objects"]["Classic_Bar"]["shown"]);
    EXPECT_EQ(snaps[0]["objects"]["timer"]["text"], "10:00");
    EXPECT_EQ(snaps[0]["objects"]["ObjText"]["text"], "Kill Streak : 0");
}

}  // namespace
}  // namespace sp::testing
