// Team deathmatch end to end: scripted sessions to a result by score and by the kill target,
// and the autopilot playing a whole match.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/autopilot/autopilot_tdm.h"
#include "engine/core/log.h"
#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"
#include "tests/combat/mission_wiring.h"

namespace sp::app {
namespace {

// Wires the mission combat in after the world is built and before the runner starts. The whole
// script runs inside this constructor, so a test has no later chance to add anything to the world.
struct Session {
    std::unique_ptr<World> world;
    std::ostringstream out, err;
    int code = -1;

    explicit Session(const std::string& script) {
        Statics::instance().reset_all();
        Options options;
        options.memory_store = true;
        world = make_world(options);
        game::testing::wire_mission_combat(*world);
        session::Runner runner(*world, out, err, 1.0f / 60.0f);
        std::istringstream in(script);
        code = runner.run(in);
    }
    std::vector<nlohmann::json> snapshots() const {
        std::istringstream lines(out.str());
        std::vector<nlohmann::json> all;
        for (std::string l; std::getline(lines, l);) all.push_back(nlohmann::json::parse(l));
        return all;
    }
    // Parses the whole output again at every call and gives a null value when the script took no
    // snapshot.
    nlohmann::json last() const {
        auto all = snapshots();
        return all.empty() ? nlohmann::json() : all.back();
    }
    // Counts only what the last snapshot lists. An event without a name reads as "" and so does
    // not match a real name.
    int events(const std::string& name) {
        int n = 0;
        // Kept in a named variable because the loop takes a reference into it, which would dangle
        // if last() were called in the loop header. It is const, so "events" must be present: []
        // cannot add it.
        const nlohmann::json snap = last();
        for (auto& e : snap["events"]) n += e.value("name", "") == name;
        return n;
    }
};

// Starts a match, then `rounds` times: the hit, and a wait for the respawns.
std::string match_script(int env, const std::string& hit, int rounds, double wait) {
    // `hit` has to be one complete command without its newline. to_string writes a wait of 3.2 as
    // 3.200000, which is still a valid JSON number. The 3.5 s come before the first hit, and the
    // closing 6 s give the result time to appear before the snapshot.
    std::string s = R"({"do":"mission","tdm":true,"env":)" + std::to_string(env) + "}\n" +
                    R"({"do":"frames","n":2})" "\n" R"({"do":"press","name":"StartMatchBtn"})" "\n" +
                    R"({"do":"seconds","s":3.5})" "\n";
    for (int i = 0; i < rounds; ++i) s += hit + "\n" + R"({"do":"seconds","s":)" + std::to_string(wait) + "}\n";
    return s + R"({"do":"seconds","s":6})" "\n" R"({"do":"snapshot"})" "\n";
}

// A file that cannot be opened gives an empty string, so callers must check for that before they
// run the text.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The session kept in the repository (and run by hand from the README): the compound to a win by
// score, a snapshot once the result card is up and another 10 s later.
TEST(TdmSession, TheCompoundPlayedToAResultByScore) {
    const std::string script = read_file(std::string(SP_SOURCE_DIR) + "/docs/sessions/tdm_compound_by_score.jsonl");
    ASSERT_FALSE(script.empty()) << "the session file is missing";
    Session s(script);
    ASSERT_EQ(s.code, 0) << s.err.str();
    auto snaps = s.snapshots();
    // Exactly two, because the checks below compare the card in the first snapshot with the card
    // in the second.
    ASSERT_EQ(snaps.size(), 2u);
    nlohmann::json tdm = snaps[0]["tdm"];
    EXPECT_EQ(tdm["result"], "won by score");
    EXPECT_GE(tdm["playerScore"].get<int>(), 40);
    EXPECT_LT(tdm["enemyScore"].get<int>(), 40);
    for (const auto& snap : snaps) {
        EXPECT_EQ(snap["objects"]["CompletionUI"]["shown"], true);
        EXPECT_EQ(snap["objects"]["victoryGO"]["shown"], true);
        EXPECT_EQ(snap["objects"]["defeatGO"]["shown"], false);
    }
    // The card, once filled in, keeps its figures.
    for (const char* label : {"blueScoreText", "redScoreText", "yourScoreText", "highestKillStreakText"})
        EXPECT_EQ(snaps[1]["objects"][label]["text"], snaps[0]["objects"][label]["text"]) << label;
    // The card shows its figures as text, so the score is turned back into a number before it is
    // held against the 40 needed to win.
    EXPECT_GE(std::stoi(snaps[0]["objects"]["blueScoreText"]["text"].get<std::string>()), 40);
}

TEST(TdmSession, TheStreetPlayedToTheKillTargetWinsOnce) {
    // The raw string needs its x delimiter because the object name ends in )" and would close a
    // plain one early. 34 rounds of 3.2 s are about 109 s of play, enough to pass the target of 30
    // kills and keep hitting after the win.
    Session s(match_script(1, R"x({"do":"damage","object":"SoldierGoodNPC(Clone)","all":true,"amount":1000})x", 34, 3.2));
    ASSERT_EQ(s.code, 0) << s.err.str();
    nlohmann::json tdm = s.last()["tdm"];
    EXPECT_EQ(tdm["result"], "won by kills");
    EXPECT_GE(tdm["killCounter"].get<int>(), 31) << "kills went on past the target";
    // The hits go on after the deciding kill, so a win handled more than once would show as a
    // second event.
    EXPECT_EQ(s.events("Team A got Victory"), 1);
}

// A match counts its kills from 0 whatever the last mission stored: a player who falls is handed
// the stored count back, and an old 29 made his first kill a win.
TEST(TdmSession, AFallBeforeTheFirstKillGivesBackThisMatchsCountNotTheLastOne) {
    Session s(R"x({"do":"set","key":"TotalKilledEnemy","int":29}
{"do":"mission","tdm":true,"env":0}
{"do":"frames","n":2}
{"do":"press","name":"StartMatchBtn"}
{"do":"seconds","s":3.5}
{"do":"hurt_player","amount":200}
{"do":"hurt_player","amount":10}
{"do":"frames","n":1}
{"do":"snapshot"}
{"do":"damage","object":"SoldierGoodNPC(Clone)","amount":1000}
{"do":"seconds","s":6}
{"do":"snapshot"}
)x");
    ASSERT_EQ(s.code, 0) << s.err.str();
    auto snaps = s.snapshots();
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0]["store"]["ints"]["TotalKilledEnemy"], 0);
    EXPECT_EQ(snaps[0]["tdm"]["killCounter"], 0);
    EXPECT_EQ(snaps[0]["objects"]["EnemiesLeft"]["text"], "0");
    EXPECT_EQ(snaps[1]["tdm"]["killCounter"], 1);
    EXPECT_EQ(snaps[1]["tdm"]["result"], "playing");
    EXPECT_EQ(s.events("Team A got Victory"), 0);
}

// Scripted hits on a squad soldier's root land on its chest, from the player or not; the player's
// own never hurt his squad.
TEST(TdmSession, HitsOnASquadSoldiersRootReachItsBodyAndThePlayersSpareHisSquad) {
    struct Case {
        const char* hit;
        int playerScore, enemyScore, playerKills;
    };
    const Case cases[] = {
        {R"({"do":"damage","object":"SquadMate","amount":1000,"player":false})", 0, 1, 0},
        {R"({"do":"damage","object":"SquadMate","amount":1000,"player":true})", 0, 0, 0},
        {R"({"do":"damage","object":"SquadEnemy0","amount":1000,"player":false})", 1, 0, 0},
        {R"({"do":"damage","object":"SquadEnemy0","amount":1000,"player":true})", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        Session s(match_script(0, c.hit, 1, 0.5));
        ASSERT_EQ(s.code, 0) << s.err.str();
        nlohmann::json tdm = s.last()["tdm"];
        EXPECT_EQ(tdm["playerScore"], c.playerScore);
        EXPECT_EQ(tdm["enemyScore"], c.enemyScore);
        EXPECT_EQ(tdm["playerKills"], c.playerKills);
    }
}

TEST(TdmAutopilot, PlaysAWholeMatchToAResultAndReportsIt) {
    Statics::instance().reset_all();
    Options options;
    options.memory_store = true;
    auto world = make_world(options);
    game::testing::wire_mission_combat(*world);
    // No script here: the call plays the match on environment 0 by itself and returns when it is
    // over or given up as "unfinished".
    MatchReport r = play_match(*world, 0, 1.0f / 60.0f);
    EXPECT_NE(r.result, "unfinished");
    // Either side may win, so any one of the three ways to end a match is accepted.
    EXPECT_TRUE(r.playerScore >= 40 || r.enemyScore >= 40 || r.killCounter >= 30) << format_match_report(r);
    EXPECT_GT(r.playerKills, 0) << "the bot's shots count";
    std::string text = format_match_report(r);
    EXPECT_NE(text.find("score: blue " + std::to_string(r.playerScore)), std::string::npos) << text;
}

// A side put away while the player respawns stops firing: no round comes from a hidden soldier.
TEST(TdmAutopilot, NoSoldierFiresWhileHisSideIsPutAway) {
    Statics::instance().reset_all();
    Options options;
    options.memory_store = true;
    options.seed = 1;
    auto world = make_world(options);
    game::testing::wire_mission_combat(*world);
    log::clear_lines();
    play_match(*world, 0, 1.0f / 60.0f);
    for (const std::string& line : log::take_lines())
        EXPECT_EQ(line.find("its source is not active"), std::string::npos) << line;
}

}  // namespace
}  // namespace sp::app
