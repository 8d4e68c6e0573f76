// Scripted sessions of what a mission shows and says, reached through its buttons: the pause
// panel's quit question, the frame-rate readout, the team deathmatch figures and the sound of a
// kill.

#include <gtest/gtest.h>

#include <sstream>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/ui/choice_pair.h"
#include "tests/support/session_script.h"

namespace sp::testing {
namespace {

using nlohmann::json;

// Opens level 1 and leaves the briefing through its button. The text ends in a line break so that
// a test can append further commands, one JSON object to a line.
const char* kLevelOneStarted = R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
)";

// Searches the snapshot's log lines for the quit request, so a test can tell a question on screen
// from a request really made.
bool quit_asked(const json& snap) {
    for (const json& line : snap["log"])
        if (line.get<std::string>().find("quit requested") != std::string::npos) return true;
    return false;
}

// The pause panel's rows light the stored choice: vibration switched off in the menu reads OFF in
// play too, and music likewise.
TEST(HudSession, ThePausePanelLightsTheStoredChoices) {
    for (int off : {0, 1}) {
        SCOPED_TRACE(off);
        // Both passes run in one process, so static state from the first would otherwise carry
        // into the second. The memory store likewise keeps the two choices apart.
        Statics::instance().reset_all();
        app::Options options;
        options.memory_store = true;
        auto world = app::make_world(options);
        std::ostringstream out, err;
        session::Runner runner(*world, out, err, 1.0f / 60.0f);
        // Both keys are written ahead of the mission command, so the scene is built with the
        // choice already stored, as it would be after a visit to the menu.
        std::istringstream in("{\"do\":\"set\",\"key\":\"isVibrationOff\",\"int\":" + std::to_string(off) +
                              "}\n{\"do\":\"set\",\"key\":\"isMusicOff\",\"int\":" + std::to_string(off) + "}\n" +
                              kLevelOneStarted + "{\"do\":\"press\",\"name\":\"PauseBtn\"}\n{\"do\":\"frames\",\"n\":2}\n");
        ASSERT_EQ(runner.run(in), 0) << err.str();
        for (const char* row : {"VibChoice", "MusicChoice"}) {
            Object* o = world->find_any(row);
            ASSERT_TRUE(o && o->get<ChoicePair>()) << row;
            EXPECT_TRUE(o->shown()) << row;
            // The keys record "off", so the row's state is their inverse: a stored 0 must light ON
            // and a stored 1 must light OFF.
            EXPECT_EQ(o->get<ChoicePair>()->is_on(), off == 0) << row;
        }
    }
}

// Takes one snapshot after each answer: the question just opened, Escape pressed, No pressed and
// Yes pressed. Escape has to close the question alone and not the pause panel beneath it, because
// the script presses QuitBtn again straight afterwards.
TEST(HudSession, QuitGameOnThePausePanelAsksFirst) {
    ScriptRun s = run_script_session(std::string(kLevelOneStarted) + R"({"do":"press","name":"PauseBtn"}
{"do":"frames","n":2}
{"do":"press","name":"QuitBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"snapshot"}
{"do":"press","name":"QuitBtn"}
{"do":"frames","n":1}
{"do":"press","name":"QuitNoBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"press","name":"QuitBtn"}
{"do":"frames","n":1}
{"do":"press","name":"QuitYesBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    // The count is asserted before the references below are bound, since they index four
    // snapshots.
    ASSERT_EQ(s.snaps.size(), 4u);
    const json &asked = s.snaps[0], &backed = s.snaps[1], &stayed = s.snaps[2], &quit = s.snaps[3];
    EXPECT_TRUE(asked["objects"]["QuitQuestion"]["shown"]);
    EXPECT_EQ(asked["objects"]["QuitQuestionTitle"]["text"], "QUIT THE GAME?");
    EXPECT_FALSE(quit_asked(asked)) << "the first tap only asks";
    // Escape and the No button must lead to the same state, so one set of checks serves both.
    for (const json* snap : {&backed, &stayed}) {
        EXPECT_FALSE((*snap)["objects"]["QuitQuestion"]["shown"]);
        EXPECT_TRUE((*snap)["objects"]["GamePausePanel"]["shown"]) << "back on the pause panel";
        EXPECT_FALSE(quit_asked(*snap));
    }
    EXPECT_TRUE(quit_asked(quit)) << "QUIT answers the question";
}

TEST(HudSession, TheFrameRateReadoutIsOffForPlayers) {
    // One snapshot is taken while paused and one after resuming, so neither change of the HUD may
    // bring the readout up.
    ScriptRun s = run_script_session(std::string(kLevelOneStarted) + R"({"do":"press","name":"PauseBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"press","name":"ResumeBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    for (const json& snap : s.snaps) {
        // Without this check a hidden parent could explain the hidden readout, and the test would
        // say nothing about the readout's own switch.
        EXPECT_TRUE(snap["objects"]["obj4"]["shown"]) << "the HUD entry it sits in is up";
        EXPECT_FALSE(snap["objects"]["fps"]["shown"]);
    }
}

int death_sounds(const json& snap) {
    int n = 0;
    // The comparison adds 1 for a matching entry and 0 for another, so two deaths in one snapshot
    // would count as 2.
    for (const json& a : snap["audio"]) n += a["clip"] == "enemy_death";
    return n;
}

TEST(HudSession, AKillPlaysTheEnemyDeathSoundOnce) {
    // The snapshot before the first hit separates the sounds of the mission's start from those of
    // the kill.
    ScriptRun s = run_script_session(std::string(kLevelOneStarted) + R"({"do":"snapshot"}
{"do":"damage","object":"Enemy0_Soldier0","amount":500,"player":true,"distance":20}
{"do":"frames","n":3}
{"do":"snapshot"}
{"do":"damage","object":"Enemy0_Soldier0","amount":20,"player":true,"distance":20}
{"do":"frames","n":3}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    ASSERT_EQ(s.snaps.size(), 3u);
    EXPECT_EQ(s.snaps[1]["statics"]["CharacterDamage.EnemyCountForKills"], 1);
    EXPECT_EQ(death_sounds(s.snaps[1]), 1);
    // The second snapshot held one death sound and this one holds none, so the audio list does not
    // add up over the whole run; a repeated sound would appear here as 1.
    EXPECT_EQ(death_sounds(s.snaps[2]), 0) << "a round into the body is no second death";
}

TEST(HudSession, TeamDeathmatchCaptionsEachFigureForWhatItCounts) {
    // The wait of 3.5 s lets the match get under way before the first snapshot. The 200 damage
    // then takes the player's health to 0, which gives the second snapshot its state after a
    // death.
    ScriptRun s = run_script_session(R"({"do":"mission","tdm":true,"env":0}
{"do":"frames","n":2}
{"do":"press","name":"StartMatchBtn"}
{"do":"seconds","s":3.5}
{"do":"snapshot"}
{"do":"hurt_player","amount":200}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.errors;
    ASSERT_EQ(s.snaps.size(), 2u);
    const json& o = s.snaps[0]["objects"];
    EXPECT_EQ(o["TotalEnemiesCaption"]["text"], "Kill target");
    EXPECT_EQ(o["TotalEnemies"]["text"], "30");
    EXPECT_EQ(o["EnemiesLeftCaption"]["text"], "Team kills");
    EXPECT_EQ(o["KillsCaption"]["text"], "YOUR KILLS");
    // The streak reads the same in both places it shows, also once a death has ended it.
    for (const json& snap : s.snaps) {
        const json& f = snap["objects"];
        // One label holds the bare figure and the other the same figure behind a prefix, so the
        // prefix is added before comparing.
        EXPECT_EQ("Kill Streak : " + f["playerKillStreakText"]["text"].get<std::string>(), f["ObjText"]["text"]);
    }
    EXPECT_EQ(s.snaps[1]["objects"]["TotalEnemies"]["text"], "30") << "the target stays while the player is down";
    EXPECT_EQ(s.snaps[1]["framework"]["player"]["health"], 0);
}

}  // namespace
}  // namespace sp::testing
