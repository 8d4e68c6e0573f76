/*
 * Plays one new player's session from launch to the second mission as a single script, then reads
 * the eleven snapshots taken on the way. The early ones show which panel is up and how the chosen
 * profile appears, the later ones the mission and its result. The last also carries the store and
 * the event list, which sum up the whole run. Snapshots are read by position, so adding one to the
 * script shifts the indices after it.
 */
#include <gtest/gtest.h>

#include "tests/app/session_support.h"

namespace sp::testing {
namespace {

using Names = std::vector<std::string>;

// A new player's first run: consent, profile, the loading screen, the menu, classic mode,
// level 1, the shop, the mission won, NEXT into level 2.
TEST(FirstRunSession, FromTheFirstLaunchToTheSecondLevel) {
    // Choices made here come back in later checks: RightBtn moves the picture from 0 to 1,
    // FlagBtn2 picks Flag2 and the typed name is Rook.
    ScriptRun run = run_script_session(R"({"do":"memory","mb":2048}
{"do":"launch"}
{"do":"frames","n":3}
{"do":"snapshot"}
{"do":"press","name":"AcceptBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"press","name":"RightBtn"}
{"do":"press","name":"FlagBtn2"}
{"do":"type","name":"nameField","text":"Rook"}
{"do":"press","name":"ConfirmBtn"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"seconds","s":6.2}
{"do":"snapshot"}
{"do":"press","name":"PlayBtn"}
{"do":"snapshot"}
{"do":"press","name":"ModeBtn"}
{"do":"snapshot"}
{"do":"press","name":"Levels0"}
{"do":"press","name":"LevelBtn"}
{"do":"snapshot"}
{"do":"press","name":"AK47_1"}
{"do":"press","name":"buyButton"}
{"do":"press","name":"PlayTheGame"}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"seconds","s":5}
{"do":"snapshot"}
{"do":"autopilot","on":true}
{"do":"seconds","s":150}
{"do":"snapshot"}
{"do":"press","name":"nextbtn"}
{"do":"seconds","s":5}
{"do":"snapshot"}
)");
    // This check and the one on the count stop the test, because the indexing below needs all
    // eleven snapshots.
    ASSERT_EQ(run.code, 0) << run.errors;
    const auto& s = run.snaps;
    ASSERT_EQ(s.size(), 11u);
    const Names startup = {"PrivacyPanel", "ProfilePanel", "LoadingPanel"};
    const Names menu = {"MainMenu", "ModeSelection", "LevelSelectionP", "GunSelection", "Loading"};

    EXPECT_EQ(s[0]["scene"], 0);
    // Comparing with a list of one name also shows that the other startup panels are hidden.
    EXPECT_EQ(shown_of(s[0], startup), Names{"PrivacyPanel"}) << "consent first";
    EXPECT_EQ(shown_of(s[1], startup), Names{"ProfilePanel"});
    EXPECT_TRUE(s[1]["objects"]["imgs_profile0"]["shown"]);

    // Taken two frames after ConfirmBtn, when the percentage still reads 0; the 6.2 seconds that
    // follow bring the menu in scene 1.
    const auto& loading = s[2];
    EXPECT_EQ(shown_of(loading, startup), Names{"LoadingPanel"});
    EXPECT_EQ(loading["objects"]["Loadingpercent"]["text"], "Loading Game Assets 0%");
    EXPECT_TRUE(loading["objects"]["playerPics1"]["shown"]) << "the chosen picture on the loading screen";
    EXPECT_EQ(loading["objects"]["playerFlag"]["sprite"], "Flag2");
    EXPECT_EQ(loading["objects"]["PlayerName#1"]["text"], "Rook");

    const auto& main = s[3];
    EXPECT_EQ(main["scene"], 1);
    EXPECT_EQ(shown_of(main, menu), Names{"MainMenu"});
    EXPECT_EQ(main["objects"]["PlayerName"]["text"], "Rook") << "the profile on the top bar";
    EXPECT_TRUE(main["objects"]["playerPics1"]["shown"]);
    EXPECT_EQ(main["objects"]["playerFlag"]["sprite"], "Flag2");
    EXPECT_EQ(shown_of(s[4], menu), Names{"ModeSelection"});
    EXPECT_EQ(shown_of(s[5], menu), Names{"LevelSelectionP"});
    EXPECT_EQ(shown_of(s[6], menu), Names{"GunSelection"});
    EXPECT_EQ(shown_of(s[7], menu), Names{"Loading"});
    // Two frames after PlayTheGame the bar has only begun, so the check asks for more than zero
    // and not for a set value.
    EXPECT_GT(s[7]["objects"]["loadingBar"]["fill"].get<double>(), 0.0) << "the menu's loading bar runs";

    EXPECT_EQ(s[8]["scene"], 2);
    EXPECT_TRUE(s[8]["objects"]["ObjectivesPanel"]["shown"]);
    EXPECT_TRUE(s[9]["statics"]["GameController.isLevelComplete"]) << "the autopilot wins level 1";
    EXPECT_TRUE(s[9]["objects"]["LevelCompletePanel"]["shown"]);

    const auto& next = s[10];
    // Scene 2 is also where level 1 was played, so the scene alone does not show the move; the
    // selected level, counted from 1, does.
    EXPECT_EQ(next["scene"], 2);
    EXPECT_EQ(next["statics"]["LevelSelection.selectedLvlIdx"], 2);
    EXPECT_TRUE(next["objects"].contains("ObjectivesPanel")) << "the mission scene, set up for level 2 (its events below)";

    // The first entry names std::pair so that the bare braces after it take the same type.
    // complete2 comes from winning level 1, LastLevel from going on to level 2, and SelectedWeapon
    // from the AK47_1 purchase.
    const auto& ints = next["store"]["ints"];
    for (auto [key, value] : {std::pair{"GDPRPenal", 1}, {"AdmobGdpr", 1}, {"Welcomegift", 0}, {"ProfileConfirm", 1},
                              {"isFirstTime", 1}, {"complete2", 1}, {"LastLevel", 2}, {"SelectedWeapon", 1}})
        EXPECT_EQ(ints[key], value) << key;
    const auto& strings = next["store"]["strings"];
    EXPECT_EQ(strings["PlayerName"], "Rook");
    EXPECT_EQ(strings["SelectedPicName"], "Picture1");
    EXPECT_EQ(strings["SelectedFlagName"], "Flag2");

    // Order and repeats both count here. A logged event gives two rows, custom first. After
    // lvl_1_Completed the level 2 events follow with no menu event between them, so NEXT leads
    // straight to the next mission.
    std::vector<std::pair<std::string, std::string>> events;
    for (auto& e : next["events"]) events.emplace_back(e["service"], e["name"]);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"custom", "User Started Game First Time"},
        {"custom", "Game Opened"},
        {"custom", "Now User is in Main Menu"},
        {"custom", "Now User is in Modes Selection"},
        {"custom", "lvl_Classic_Selected"},
        {"eventlog", "lvl_Classic_Selected"},
        {"custom", "User is in Levels Selection"},
        {"custom", "lvl_Level1_Selected"},
        {"eventlog", "lvl_Level1_Selected"},
        {"custom", "User Started Level # 1"},
        {"custom", "Now User is in Weapons Selection"},
        {"custom", "User has Started 1 Level"},
        {"custom", "lvl_GameStarted"},
        {"eventlog", "lvl_GameStarted"},
        {"custom", "User has Completed 1 : Level"},
        {"custom", "lvl_1_Completed"},
        {"eventlog", "lvl_1_Completed"},
        {"custom", "lvl_Level2_Selected"},
        {"eventlog", "lvl_Level2_Selected"},
        {"custom", "User Started Level # 2"},
        {"custom", "User has Started 2 Level"},
        {"custom", "lvl_GameStarted"},
        {"eventlog", "lvl_GameStarted"},
    };
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace sp::testing
