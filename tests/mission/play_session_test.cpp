// Scripted sessions of classic play: the fire control held as a finger would, recoil that
// settles, object paths and hits from a given range.

#include <gtest/gtest.h>

#include "tests/support/session_script.h"

namespace sp::testing {
namespace {

using nlohmann::json;

using Session = ScriptRun;
Session play(const std::string& script) { return run_script_session(script); }

// The shared prefix opens level 1, presses the start button and allows two frames after each step.
// It ends in a newline, so a test can append its own one-line JSON commands directly.
const char* kLevelOneStarted = R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
)";

int shots(const json& snap) { return snap["framework"]["player"]["weapon"]["shotsFired"]; }
float pitch(const json& snap) { return snap["framework"]["pitch"]; }

// Searches by the "object" field and returns the first match. An unknown name yields a null json;
// as that is a non-const temporary, indexing it with "state" gives null again, so the caller's
// comparison fails instead of throwing.
json soldier(const json& snap, const std::string& name) {
    for (const json& s : snap["framework"]["soldiers"])
        if (s["object"] == name) return s;
    return json();
}

TEST(PlaySession, HeldFireClimbsALittleAndTheViewSettlesBackOnTheAim) {
    // AutoFire is stored ahead of the mission command. The hold lasts 140 frames but the second
    // snapshot comes after 139, with the control still held; the following second covers the
    // release and gives the view time to settle.
    Session s = play(std::string(R"({"do":"set","key":"AutoFire","int":1}
)") + kLevelOneStarted + R"({"do":"snapshot"}
{"do":"hold","key":"Fire","frames":140}
{"do":"frames","n":139}
{"do":"snapshot"}
{"do":"seconds","s":1}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    ASSERT_EQ(s.snaps.size(), 3u);
    const json &before = s.snaps[0], &firing = s.snaps[1], &after = s.snaps[2];
    EXPECT_EQ(shots(before), 0);
    EXPECT_GE(shots(firing), 28) << "a full MP5 magazine held down";
    float climb = pitch(firing) - pitch(before);
    EXPECT_GT(climb, 0.2f) << "the kick shows";
    EXPECT_LT(climb, 4.0f) << "but held fire does not walk the view away";
    EXPECT_NEAR(pitch(after), pitch(before), 0.3f) << "it settles back on the aim point";
    EXPECT_EQ(shots(after), shots(firing)) << "the fire control was let go";
}

TEST(PlaySession, PathTargetsAndHitsFromARange) {
    // The 500 goes to the Head child through its path and has to kill; the 10 has to leave the
    // other soldier alive, because its target and state are read two frames later.
    Session s = play(std::string(kLevelOneStarted) + R"({"do":"damage","object":"Enemy0_Soldier0/Head","amount":500,"distance":40}
{"do":"damage","object":"Enemy0_Soldier1","amount":10,"distance":62}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    const json& snap = s.snaps.at(0);
    EXPECT_EQ(snap["statics"]["LocationDamage.HeadShotCounter"], 1) << "a head shot from 40 m";
    EXPECT_TRUE(snap["objects"]["HeadShotPanel"]["shown"]);
    EXPECT_EQ(snap["objects"]["killText"]["text"], "KILL");
    EXPECT_EQ(soldier(snap, "Enemy0_Soldier1")["target"], "FPS Player") << "hit at 62 m, it turns on the player";
    EXPECT_EQ(soldier(snap, "Enemy0_Soldier1")["state"], "chase");
}

TEST(PlaySession, TheBriefingsHomeButtonLeadsBackToTheMenu) {
    // The start button is not pressed here, so Escape arrives during the briefing. The first
    // snapshot must still be in scene 2 without a pause panel, and HomeBtn then leads to scene 1.
    Session s = play(R"({"do":"mission","level":3}
{"do":"frames","n":2}
{"do":"key","key":"Escape"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"press","name":"HomeBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    ASSERT_EQ(s.snaps.size(), 2u);
    EXPECT_EQ(s.snaps[0]["scene"], 2);
    EXPECT_FALSE(s.snaps[0]["objects"]["GamePausePanel"]["shown"]) << "the back key keeps its briefing rule";
    EXPECT_EQ(s.snaps[1]["scene"], 1);
}

TEST(PlaySession, BadPathsAndRangesAreScriptErrors) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {R"({"do":"damage","object":"Enemy0_Soldier0/Nose","amount":5})", "no object \"Enemy0_Soldier0/Nose\""},
        {R"({"do":"damage","object":"Enemy0_Soldier0//Head","amount":5})", "empty step"},
        {R"({"do":"damage","object":"Enemy0_Soldier0","amount":5,"distance":0})", "\"distance\" must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case gets its own session with level 1 already started, so the object paths are
        // resolved among the soldiers of a running mission.
        Session s = play(std::string(kLevelOneStarted) + c.line + "\n");
        EXPECT_EQ(s.code, 2);
        EXPECT_NE(s.errors.find(c.message), std::string::npos) << s.errors;
    }
}

}  // namespace
}  // namespace sp::testing
