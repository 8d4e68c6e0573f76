/*
 * Checks the game's analytics events against one hand-written list of names and channels. A
 * scripted session plays through the menus, a lost and a won level and a team deathmatch, and its
 * recorded events are compared with the list in both directions: nothing missing and nothing
 * extra. The game's own table is then compared with the same list, so a new or renamed event has
 * to be changed in both places. A last test checks the exact order of the events sent by a single
 * button press.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "services/analytics/events.h"
#include "tests/app/session_support.h"
#include "tests/frontend/menu_world.h"

namespace sp::testing {
namespace {

// Every analytics event of the game as the catalogue lists it, for level 2: name and channel.
// "logged" events go to the custom channel and, on this 2048 MB device, to the event log.
struct Expected {
    const char* name;
    bool logged;
};
// Names are compared character for character with what is sent, spelling included. In this list
// the names starting with lvl_ are the logged ones and the rest go to the custom channel only.
const Expected kCatalogue[] = {
    {"User Started Game First Time", false},
    {"Game Opened", false},
    {"Now User is in Main Menu", false},
    {"Now User is in Modes Selection", false},
    {"Now User is in Main Menu From Modes Selection", false},
    {"lvl_Classic_Selected", true},
    {"User is in Levels Selection", false},
    {"lvl_TDM_Selected", true},
    {"User Plays TDM", false},
    {"Now User is in Modes Selection From Levels Selection", false},
    {"lvl_Level2_Selected", true},
    {"User Started Level # 2", false},
    {"Now User is in Weapons Selection", false},
    {"Now User is in Level Selection From Weapons Selection", false},
    {"Now User is in Main Menu From Weapons Selection", false},
    {"User is in Settings", false},
    {"Now User is in Main Menu From Settings", false},
    {"Rate Clicked", false},
    {"Now User is in Main Menu From AboutUs", false},
    {"Now User is in Exit Selection", false},
    {"User Requsted for 300 Coins Reward from Main Menu", false},
    {"lvl_GameStarted", true},
    {"User has Started 2 Level", false},
    {"Game Paused", false},
    {"Game Over On 2 : Level", false},
    {"lvl_2_Failed", true},
    {"lvl_2_Restarted", true},
    {"User has Completed 2 : Level", false},
    {"lvl_2_Completed", true},
    {"Team A got Victory", false},
    {"User Earned Coins by watching Ad on Level : 2 Complete", false},
};

// The game played through every moment that reports: start-up, each menu button, a level chosen,
// paused, lost, restarted, won with the doubled reward, and a team deathmatch won.
const char* kScript = R"({"do":"memory","mb":2048}
{"do":"launch"}
{"do":"frames","n":3}
{"do":"press","name":"AcceptBtn"}
{"do":"press","name":"ConfirmBtn"}
{"do":"seconds","s":6.2}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"BackFromModesBtn"}
{"do":"press","name":"SettingsBtn"}
{"do":"press","name":"BackFromSettingsBtn"}
{"do":"press","name":"AboutUsBtn"}
{"do":"press","name":"SettingsBtn"}
{"do":"press","name":"AboutBtn"}
{"do":"press","name":"BackFromAboutUsBtn"}
{"do":"press","name":"ExitBtn"}
{"do":"press","name":"ExitNoBtn"}
{"do":"press","name":"LoadoutBtn"}
{"do":"press","name":"BackFromLoadoutBtn"}
{"do":"ads","rewarded":"ready"}
{"do":"press","name":"OnRewardBtn"}
{"do":"frames","n":2}
{"do":"ad_result","result":"skipped"}
{"do":"set","key":"complete2","int":1}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"press","name":"BackFromLevelsBtn"}
{"do":"press","name":"ModeBtn"}
{"do":"press","name":"Levels1"}
{"do":"press","name":"LevelBtn"}
{"do":"press","name":"BackFromGunBtn"}
{"do":"press","name":"LevelBtn"}
{"do":"press","name":"AK47_1"}
{"do":"press","name":"buyButton"}
{"do":"press","name":"PlayTheGame"}
{"do":"seconds","s":5}
{"do":"ad_close"}
{"do":"press","name":"StartMissionBtn"}
{"do":"seconds","s":2}
{"do":"key","key":"Escape"}
{"do":"frames","n":2}
{"do":"press","name":"ResumeBtn"}
{"do":"frames","n":2}
{"do":"hurt_player","amount":100000}
{"do":"seconds","s":6}
{"do":"press","name":"RestartBtn"}
{"do":"seconds","s":3}
{"do":"press","name":"StartMissionBtn"}
{"do":"autopilot","on":true}
{"do":"seconds","s":200}
{"do":"ad_close"}
{"do":"ads","rewarded":"ready"}
{"do":"press","name":"x2Btn"}
{"do":"frames","n":2}
{"do":"ad_result","result":"finished"}
{"do":"seconds","s":2}
{"do":"press","name":"HomeBtn"}
{"do":"frames","n":3}
{"do":"press","name":"PlayBtn"}
{"do":"press","name":"MultiplayerModeBtn"}
{"do":"seconds","s":14}
{"do":"call","component":"LevelCompletion","method":"LevelCompleteMulti"}
{"do":"frames","n":2}
{"do":"snapshot"}
)";

// The script takes its only snapshot at the very end, and that one holds the events of the whole
// session.
TEST(AnalyticsCatalogue, EveryEventGoesOutUnderItsNameOnItsChannels) {
    ScriptRun run = run_script_session(kScript);
    ASSERT_EQ(run.code, 0) << run.errors;
    const auto& s = run.snaps;
    ASSERT_EQ(s.size(), 1u);
    std::map<std::string, int> custom, eventlog;
    // Counts events by name, with everything that is not on the custom service going to the event
    // log's map.
    for (auto& e : s[0]["events"]) (e["service"] == "custom" ? custom : eventlog)[e["name"]]++;

    std::set<std::string> listed;
    for (const Expected& e : kCatalogue) {
        listed.insert(e.name);
        // At least once rather than exactly once, since the script passes some moments repeatedly;
        // PlayBtn, for example, is pressed three times.
        EXPECT_GE(custom[e.name], 1) << "never sent: " << e.name;
        // Indexing a map adds a missing name with a count of 0. That does not disturb the loops
        // below, because each name added this way is already in listed.
        if (e.logged) EXPECT_GE(eventlog[e.name], 1) << "not in the event log: " << e.name;
        else EXPECT_EQ(eventlog[e.name], 0) << "custom only: " << e.name;
    }
    // The reverse check: a name that was sent but is not in the list fails here.
    for (auto& [name, n] : custom) EXPECT_TRUE(listed.count(name)) << "not in the catalogue: " << name;
    for (auto& [name, n] : eventlog) EXPECT_TRUE(listed.count(name)) << "not in the catalogue: " << name;
}

TEST(AnalyticsCatalogue, TheGamesTableIsTheCatalogue) {
    std::map<std::string, bool> table;
    for (const auto& e : game::events::catalogue()) {
        // Events that depend on the level are stored as the text before and after the number.
        // Filling in 2 gives the names as listed, so a before of "lvl_" and an after of "_Failed"
        // would make "lvl_2_Failed".
        std::string name = e.level ? e.before + std::to_string(2) + e.after : std::string(e.before);
        // emplace does not overwrite; its second value is false when the name is already there,
        // which exposes a duplicate that the map would otherwise swallow.
        EXPECT_TRUE(table.emplace(name, e.channel == game::events::Channel::Logged).second) << "twice: " << name;
    }
    std::map<std::string, bool> expected;
    for (const Expected& e : kCatalogue) expected.emplace(e.name, e.logged);
    // Map equality covers names and channels together and ignores the order in which either table
    // lists them.
    EXPECT_EQ(table, expected);
}

TEST(AnalyticsCatalogue, ChoosingLevel12SendsTheLoggedSelectionFirstAndTheCustomStartSecond) {
    // The store is prepared before the menu is used, so that level 12 can be chosen. Its button is
    // Levels11, as buttons count from 0.
    MenuWorld m([](Store& s) { s.set_int("complete12", 1); });
    // The memory size matters: with it the logged event also reaches the event log, which the
    // expected list relies on.
    m->device().override_memory_mb(2048);
    ASSERT_TRUE(m.press("PlayBtn"));
    ASSERT_TRUE(m.press("ModeBtn"));
    // Remembers how many events the earlier presses sent, so only those caused by the level button
    // are compared.
    std::size_t from = m->analytics().events().size();
    ASSERT_TRUE(m.press("Levels11"));
    std::vector<std::pair<std::string, std::string>> sent;
    for (std::size_t i = from; i < m->analytics().events().size(); ++i)
        sent.emplace_back(m->analytics().events()[i].service, m->analytics().events()[i].name);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"custom", "lvl_Level12_Selected"}, {"eventlog", "lvl_Level12_Selected"}, {"custom", "User Started Level # 12"}};
    // Comparing whole vectors checks the order and also fails on an extra event, which a search
    // for each name would miss.
    EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace sp::testing
