// The menu's roads as a new player walks them, through buttons, keys, drags and the wheel: which
// level a road starts, what the settings keep, what the back key answers, and the ads on the way.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/session_script.h"

namespace sp::testing {
namespace {

using nlohmann::json;

// Returns a reference into the snapshot, so the snapshot must outlive it. The const operator[] of
// nlohmann::json inserts nothing, so the name must be one the snapshot holds.
const json& obj(const json& snap, const std::string& name) { return snap["objects"][name]; }
// An object whose entry has no "shown" field counts as hidden.
bool shown(const json& snap, const std::string& name) { return obj(snap, name).value("shown", false); }

// The level a mission plays and whether its group of soldiers is up.
void expect_mission_with_soldiers(const json& s, int level, const std::string& trace) {
    // The trace names the calling case in each failure below. The ASSERTs here return from this
    // helper alone, so the calling test carries on with its next check or case.
    SCOPED_TRACE(trace);
    ASSERT_EQ(s["scene"], 2);
    // Levels count from 1 but the scene's groups and start points count from 0: level 3 expects
    // selectedLvlIdx 3, "Enemy2" shown and the player at "Position2".
    EXPECT_EQ(s["statics"]["LevelSelection.selectedLvlIdx"], level);
    EXPECT_TRUE(shown(s, "Enemy" + std::to_string(level - 1))) << "level " << level << "'s soldiers are up";
    // And the player stands where that level starts him.
    const json& at = obj(s, "FPS Player")["position"];
    const json& start = obj(s, "Position" + std::to_string(level - 1))["position"];
    // A position that is not an array would make the number reads below throw, so the helper stops
    // here first.
    ASSERT_TRUE(at.is_array() && start.is_array());
    // Elements 0 and 2 are compared with a tolerance of 0.5; element 1 is left unchecked.
    EXPECT_NEAR(at[0].get<double>(), start[0].get<double>(), 0.5) << "level " << level << "'s start point";
    EXPECT_NEAR(at[2].get<double>(), start[2].get<double>(), 0.5) << "level " << level << "'s start point";
}

// Each case runs one session with two snapshots: the first on the level selection, where the lit
// card is read, the second four seconds after PlayTheGame, where the mission is read. Both must
// agree on the level.
TEST(MenuRoads, ContinuePlaysTheLitCardAndATappedCardIsLit) {
    struct Case {
        const char* name;
        const char* setup;  // lines before the menu
        const char* taps;   // lines on the level selection
        int level;
    };
    // In the last case levels 3 and 5 are both marked complete and card "Levels2" is tapped, so
    // level 3 must win over the higher level 5. The middle case has no tap and expects the 5
    // itself.
    const Case cases[] = {
        {"fresh install, no tap", "", "", 1},
        {"level 5 earned, no tap", R"({"do":"set","key":"complete5","int":1})", "", 5},
        {"level 5 earned, card 3 tapped", R"({"do":"set","key":"complete3","int":1}
{"do":"set","key":"complete5","int":1})",
         R"({"do":"press","name":"Levels2"})", 3},
    };
    for (const Case& c : cases) {
        // The setup goes in before the menu scene is entered, so the menu already finds the stored
        // levels. An empty setup or tap leaves a blank line in the script, which the runner has to
        // accept.
        ScriptRun r = run_script_session(std::string(c.setup) + R"(
{"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"frames","n":2}
)" + c.taps + R"(
{"do":"frames","n":1}
{"do":"snapshot"}
{"do":"press","name":"LevelBtn"}
{"do":"press","name":"PlayTheGame"}
{"do":"seconds","s":4}
{"do":"snapshot"}
)");
        ASSERT_EQ(r.code, 0) << r.errors;
        // The count is asserted before snaps[0] and snaps[1] are indexed.
        ASSERT_EQ(r.snaps.size(), 2u);
        // Looks at all 18 cards, so a second lit card fails as surely as a missing one. For level
        // 5 the lit card must be "selected4" and the other 17 must be dark.
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(shown(r.snaps[0], "selected" + std::to_string(i)), i == c.level - 1) << c.name << ": card " << i + 1;
        EXPECT_EQ(r.snaps[1]["store"]["ints"]["LastLevel"], c.level) << c.name;
        expect_mission_with_soldiers(r.snaps[1], c.level, c.name);
    }
}

// A practice or a team deathmatch leaves "LastLevel" at 100 or 1000; SHOP then PLAY on the main
// panel still starts a campaign level with its soldiers.
TEST(MenuRoads, ShopThenPlayAfterAnotherModeStartsARealLevel) {
    // The road is spliced into a common script: it starts on a freshly entered menu and must end
    // on the main panel, because the next line presses LoadoutBtn there.
    struct Case {
        const char* name;
        const char* road;  // from the menu back to the menu's main panel
    };
    const Case cases[] = {
        {"after a practice", R"({"do":"press","name":"PlayBtn"}
{"do":"press","name":"PlayBtnPractice"}
{"do":"seconds","s":4}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"key","key":"Escape"}
{"do":"frames","n":2}
{"do":"press","name":"HomeBtn"}
{"do":"frames","n":3})"},
        // The mode's button stores 1000 at once; the menu is entered again as after the match.
        {"after choosing team deathmatch", R"({"do":"press","name":"PlayBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"frames","n":2}
{"do":"press","name":"BackFromLevelsBtn"}
{"do":"press","name":"MultiplayerModeBtn"}
{"do":"frames","n":2}
{"do":"scene","index":1}
{"do":"frames","n":2})"},
    };
    for (const Case& c : cases) {
        // Only level 3 is marked complete, which is where the expected 3 below comes from. A
        // mode's leftover 100 or 1000 must not reach the mission as a level.
        ScriptRun r = run_script_session(std::string(R"({"do":"set","key":"complete3","int":1}
{"do":"scene","index":1}
{"do":"frames","n":2}
)") + c.road + R"(
{"do":"press","name":"LoadoutBtn"}
{"do":"press","name":"PlayTheGame"}
{"do":"seconds","s":4}
{"do":"snapshot"}
)");
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.errors;
        const json& s = r.snaps.at(0);
        // The stored value must be replaced too, not just the level that is played, so the 100 or
        // 1000 is gone afterwards.
        EXPECT_EQ(s["store"]["ints"]["LastLevel"], 3) << c.name << ": the highest playable level";
        expect_mission_with_soldiers(s, 3, c.name);
    }
}

// One session takes three roads into practice and snapshots each, so state left by an earlier road
// is still there for the next. Level 5 is made available first, so that there is a higher level
// that could wrongly be played.
TEST(MenuRoads, PracticeAlwaysPlaysLevelOnesSoldiers) {
    // From a fresh menu, after a level was chosen, and by the scripted command after level 5.
    ScriptRun r = run_script_session(R"({"do":"set","key":"complete5","int":1}
{"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"PlayBtnPractice"}
{"do":"seconds","s":4}
{"do":"snapshot"}
{"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"press","name":"Levels4"}
{"do":"press","name":"BackFromLevelsBtn"}
{"do":"press","name":"PlayBtnPractice"}
{"do":"seconds","s":4}
{"do":"snapshot"}
{"do":"mission","level":5}
{"do":"frames","n":2}
{"do":"mission","practice":true}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.snaps.size(), 3u);
    const char* roads[] = {"the button from a fresh menu", "the button after level 5 was tapped", "the scripted practice"};
    for (int i = 0; i < 3; ++i) {
        // Practice stores 100 as "LastLevel" while the mission itself runs as level 1, so the
        // stored value and selectedLvlIdx differ here on purpose.
        EXPECT_EQ(r.snaps[i]["store"]["ints"]["LastLevel"], 100) << roads[i];
        expect_mission_with_soldiers(r.snaps[i], 1, roads[i]);
    }
}

// The rewarded ad is made ready before the button is pressed, and its result is delivered by a
// separate command. The frames after that give the label time to follow the balance.
TEST(MenuRoads, CoinLabelFollowsAPaidVideo) {
    ScriptRun r = run_script_session(R"({"do":"scene","index":1}
{"do":"ads","rewarded":"ready"}
{"do":"seconds","s":2}
{"do":"press","name":"OnRewardBtn"}
{"do":"frames","n":2}
{"do":"ad_result","result":"finished"}
{"do":"frames","n":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    const json& s = r.snaps.at(0);
    // The stored balance is asserted first, so a failure on the next line means that the label is
    // stale and not that the reward was missed.
    ASSERT_EQ(s["store"]["ints"]["TotalGoldValue"], 5300);
    EXPECT_EQ(obj(s, "Totalgold")["text"], "5300");
}

// Three presses of Escape, each followed by a snapshot: the first closes About, the second
// Settings, and the third, with nothing left open, brings up the exit panel.
TEST(MenuRoads, BackKeyClosesAboutThenSettingsAndNeverAsksToQuitBehindThem) {
    ScriptRun r = run_script_session(R"({"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"SettingsBtn"}
{"do":"press","name":"AboutBtn"}
{"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"snapshot"}
{"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"snapshot"}
{"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_FALSE(shown(r.snaps[0], "AboutUs"));
    EXPECT_TRUE(shown(r.snaps[0], "Settings"));
    EXPECT_FALSE(shown(r.snaps[1], "Settings"));
    EXPECT_TRUE(shown(r.snaps[1], "ExitBtn")) << "back on the main panel";
    // Checks the two snapshots in which a panel was being closed: a key press that closed a panel
    // and also reached the main panel would show the question here.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(shown(r.snaps[i], "ExitPanel")) << i;
    EXPECT_TRUE(shown(r.snaps[2], "ExitPanel")) << "on the main panel the key asks";
}

TEST(MenuRoads, SettingsKeepSoundAndVibrationAndShowEachRowsState) {
    // Switched off in one run; the next run (the same store) starts with them off.
    ScriptRun r = run_script_session(R"({"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"SettingsBtn"}
{"do":"press","name":"SoundOffBtn"}
{"do":"press","name":"VibOffBtn"}
{"do":"press","name":"MusicOffBtn"}
{"do":"snapshot"}
{"do":"press","name":"VibOnBtn"}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    const json& off = r.snaps.at(0);
    EXPECT_EQ(off["store"]["ints"]["isSoundOff"], 1);
    EXPECT_EQ(off["store"]["ints"]["isVibrationOff"], 1);
    for (const char* row : {"SoundState", "VibrationState", "MusicState"}) EXPECT_EQ(obj(off, row)["text"], "OFF") << row;
    // The first snapshot is taken before VibOnBtn is pressed, so the list must still be empty; the
    // second must hold the single entry 20.
    EXPECT_TRUE(off["vibrations"].empty()) << "switching vibration off does not buzz";
    const json& on = r.snaps.at(1);
    EXPECT_EQ(on["store"]["ints"]["isVibrationOff"], 0);
    EXPECT_EQ(on["vibrations"], json::array({20})) << "switching it on buzzes once";

    // A separate session, given both flags through its own set lines before the menu opens. It
    // checks that the rows are drawn from the store and not from a button press.
    ScriptRun next = run_script_session(R"({"do":"set","key":"isSoundOff","int":1}
{"do":"set","key":"isVibrationOff","int":1}
{"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"SettingsBtn"}
{"do":"frames","n":1}
{"do":"snapshot"}
)");
    ASSERT_EQ(next.code, 0) << next.errors;
    const json& s = next.snaps.at(0);
    EXPECT_EQ(obj(s, "SoundState")["text"], "OFF");
    EXPECT_EQ(obj(s, "VibrationState")["text"], "OFF");
    // No autofire value is set in this script, so this is the state the row shows by default.
    EXPECT_EQ(obj(s, "AutofireState")["text"], "ON");
}

// One script tells a scroll from a tap by distance: a drag of -400 over 8 frames scrolls and
// selects nothing, while one of -4 over 2 frames selects the card.
TEST(MenuRoads, LevelListScrollsByDragFromACardAndByWheelAndLockedCardsShowTheirNumber) {
    ScriptRun r = run_script_session(R"({"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"frames","n":2}
{"do":"drag","name":"Levels0","dx":-400,"frames":8}
{"do":"snapshot"}
{"do":"wheel","name":"levelsScrollRect","notches":3}
{"do":"frames","n":1}
{"do":"snapshot"}
{"do":"wheel","name":"levelsScrollRect","notches":-100}
{"do":"drag","name":"Levels0","dx":-4,"frames":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.snaps.size(), 3u);
    const double dragged = obj(r.snaps[0], "levelsScrollRect")["scroll"];
    EXPECT_GT(dragged, 0.05) << "a drag that starts on a card scrolls the list";
    // The store starts without "LastLevel", so its absence shows that letting go of the card after
    // the drag did not select it.
    EXPECT_FALSE(r.snaps[0]["store"]["ints"].contains("LastLevel")) << "and does not tap it";
    EXPECT_GT(double(obj(r.snaps[1], "levelsScrollRect")["scroll"]), dragged) << "the wheel moves it on";
    // A wheel turn of -100 notches is far more than the list needs, so the offset must stop at
    // exactly 0. That also brings card "Levels0" back before the small drag, which must not move
    // the list.
    EXPECT_EQ(obj(r.snaps[2], "levelsScrollRect")["scroll"], 0.0);
    EXPECT_EQ(r.snaps[2]["store"]["ints"]["LastLevel"], 1) << "a small wobble is still a tap";
    EXPECT_TRUE(shown(r.snaps[2], "locked1"));
    EXPECT_TRUE(shown(r.snaps[2], "number1")) << "a locked card says which level it is";
}

// Count of full-screen ad panels on screen.
std::size_t ad_panels(const json& s) { return s["ad_screen"]["panels"].size(); }

// An ad is requested and closed at the start, and the death's ad is closed before the restart.
// Each snapshot therefore counts what its own ending put up, and a leftover panel would make the
// count 2.
TEST(MenuRoads, DeathAndVictoryEachShowOneFullScreenAd) {
    ScriptRun r = run_script_session(R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"ad_request","sequence":0}
{"do":"seconds","s":1}
{"do":"ad_request","sequence":0}
{"do":"ad_close"}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"hurt_player","amount":1000}
{"do":"seconds","s":8}
{"do":"snapshot"}
{"do":"ad_close"}
{"do":"frames","n":2}
{"do":"press","name":"RestartBtn"}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"damage","object":"Enemy0_Soldier0","amount":500}
{"do":"damage","object":"Enemy0_Soldier1","amount":500}
{"do":"damage","object":"Enemy0_Soldier2","amount":500}
{"do":"seconds","s":8}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(ad_panels(r.snaps[0]), 1u) << "death";
    EXPECT_EQ(ad_panels(r.snaps[1]), 1u) << "victory";
}

// The snapshots fall about 2, 10, 11.5 and 13.5 seconds after the mode's button: the pick, the
// matching, the loading panel and the match.
TEST(MenuRoads, TeamDeathmatchPickAndMatchingStayInViewAndNameTheBattlefield) {
    ScriptRun r = run_script_session(R"({"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"ad_request","sequence":0}
{"do":"seconds","s":1}
{"do":"ad_request","sequence":0}
{"do":"ad_close"}
{"do":"frames","n":2}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"MultiplayerModeBtn"}
{"do":"seconds","s":2}
{"do":"snapshot"}
{"do":"seconds","s":8}
{"do":"snapshot"}
{"do":"seconds","s":1.5}
{"do":"snapshot"}
{"do":"seconds","s":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_TRUE(shown(r.snaps[0], "CustomEnvSelection"));
    EXPECT_TRUE(shown(r.snaps[1], "matchingPanel"));
    EXPECT_TRUE(shown(r.snaps[1], "MatchingTitle"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ad_panels(r.snaps[i]), 0u) << "nothing covers the pick or the matching, snapshot " << i;
    // The stored index says which "EnvName" label of the first snapshot was picked. An index of 2
    // would read "EnvName2", and that text must then appear on both the loading panel and the
    // match panel.
    const int env = r.snaps[2]["store"]["ints"]["index"];
    const std::string picked = obj(r.snaps[0], "EnvName" + std::to_string(env))["text"];
    EXPECT_EQ(obj(r.snaps[2], "LoadingPanelBattlefield")["text"], picked);
    const json& match = r.snaps[3];
    ASSERT_EQ(match["scene"], 2);
    EXPECT_EQ(obj(match, "EnvironmentName")["text"], picked) << "the match panel names the picked battlefield";
    EXPECT_EQ(ad_panels(match), 1u) << "the moment's ad comes after the matching screen";
}

TEST(MenuRoads, PrivacyOpensThePolicy) {
    ScriptRun r = run_script_session(R"({"do":"scene","index":1}
{"do":"frames","n":2}
{"do":"press","name":"Privacy-Policy"}
{"do":"snapshot"}
)");
    ASSERT_EQ(r.code, 0) << r.errors;
    // The whole list is compared, so opening the page twice, or another one besides, fails as
    // well.
    EXPECT_EQ(r.snaps.at(0)["urls"], json::array({"https://strikepoint.example/privacy"}));
}

}  // namespace
}  // namespace sp::testing
