/*
 * Feeds short scripts to the runner and checks the exit code, the JSON line each snapshot writes,
 * the error text and the store left behind. Cases that need nothing but a script use the
 * in-process fixture, which runs it on construction. The key timing case builds its own world,
 * because its watching component must exist before the script starts, and the last case starts the
 * real binary and reads its output through a pipe. Errors number script lines from 1, so each
 * failing line is put at a known place.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"
#include "engine/store/store.h"
#include "names/scenes.h"
#include "tests/app/session_fixture.h"

namespace sp::session {
namespace {

using testing::Session;
using testing::test_options;

TEST(SessionRunner, SetsKeysLoadsASceneRunsFramesAndSnapshots) {
    Session s(R"({"do":"set","key":"TotalGoldValue","int":6100}
{"do":"set","key":"PlayerName","string":"Ana"}
{"do":"launch"}
{"do":"frames","n":30}
{"do":"snapshot"}
{"do":"seconds","s":1.0}
{"do":"snapshot"}
{"do":"quit"}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.err.str();
    auto snaps = s.snapshots();
    ASSERT_EQ(snaps.size(), 2u) << "nothing runs after quit";
    const auto& a = snaps[0];
    EXPECT_EQ(a["frame"], 30);
    // 30 frames of 1/60 s make 0.5 s. The later "seconds" command adds 60 more, which gives the
    // 1.5 s checked at the end.
    EXPECT_NEAR(a["time"].get<double>(), 0.5, 1e-3);
    EXPECT_EQ(a["scene"], 0);
    EXPECT_EQ(a["store"]["ints"]["TotalGoldValue"], 6100);
    EXPECT_EQ(a["store"]["strings"]["PlayerName"], "Ana");
    EXPECT_EQ(a["statics"]["LevelSelection.selectedLvlIdx"], -1);
    EXPECT_TRUE(a["objects"]["GameTitle"]["shown"]);
    for (const char* key : {"events", "scheduled", "audio", "log", "urls", "ads", "vibrations"}) EXPECT_TRUE(a[key].is_array()) << key;
    EXPECT_NEAR(snaps[1]["unscaled_time"].get<double>(), 1.5, 1e-3);
}

TEST(SessionRunner, MissionCommandStoresWhatTheMenuWould) {
    Session classic(R"({"do":"mission","level":7}
{"do":"snapshot"})");
    ASSERT_EQ(classic.code, 0) << classic.err.str();
    auto c = classic.snapshots().at(0);
    EXPECT_EQ(c["store"]["ints"]["LastLevel"], 7);
    EXPECT_EQ(c["statics"]["LevelSelection.selectedLvlIdx"], 7);
    // A team match has no level of its own: LastLevel takes 1000, outside the classic range of 1
    // to 18, and "env" is stored under "index".
    Session tdm(R"({"do":"mission","tdm":true,"env":1}
{"do":"snapshot"})");
    auto t = tdm.snapshots().at(0);
    EXPECT_EQ(t["store"]["ints"]["LastLevel"], 1000);
    EXPECT_EQ(t["store"]["ints"]["index"], 1);
}

TEST(SessionRunner, BadLinesStopWithTheirLineNumberAndKeepEarlierWrites) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"{not json", "not JSON"},
        {R"({"do":"fly"})", "unknown command \"fly\""},
        {R"({"do":"frames","n":2,"speed":3})", "has no field \"speed\""},
        {R"({"do":"press","name":"NoSuchBtn"})", "no shown, interactable button named \"NoSuchBtn\""},
        {R"({"do":"call","object":"Nobody","method":"Go"})", "no object \"Nobody\""},
        {R"({"do":"call","object":"GameTitle","method":"Go"})", "has no operation \"Go\""},
        {R"({"do":"frames"})", "needs \"n\""},
        {R"({"do":"scene","index":42})", "no scene with build index 42"},
        {R"({"do":"hurt_player","amount":10})", "needs the player"},
    };
    for (const Case& c : cases) {
        Session s(std::string(R"({"do":"set","key":"TotalGoldValue","int":1})") + "\n" +
                  R"({"do":"launch"})" + "\n" + c.line + "\n" + R"({"do":"snapshot"})" + "\n");
        EXPECT_EQ(s.code, 2) << c.line;
        EXPECT_NE(s.err.str().find(std::string("script line 3: ")), std::string::npos) << s.err.str();
        // Only a part of the message is compared, so the text around the reason may change freely.
        EXPECT_NE(s.err.str().find(c.reason), std::string::npos) << c.line << " -> " << s.err.str();
        EXPECT_TRUE(s.out.str().empty()) << "the run stopped before the snapshot";
        EXPECT_EQ(s.world->store().get_int("TotalGoldValue", 0), 1) << "earlier writes stay";
    }
}

TEST(SessionRunner, ASceneThatFailsToBuildIsThatLinesError) {
    SceneRegistry::instance().add(95, "Broken", [](World&) { throw std::runtime_error("levels.json: level 3: bad"); });
    Session s(R"({"do":"launch"}
{"do":"scene","index":95}
{"do":"snapshot"})");
    EXPECT_EQ(s.code, 2);
    EXPECT_NE(s.err.str().find("script line 2: levels.json: level 3: bad"), std::string::npos) << s.err.str();
}

TEST(SessionRunner, KeyGoesDownNextFrameAndUpTheFrameAfter) {
    struct Watcher : Component {
        SP_COMPONENT(Watcher)
    public:
        std::vector<int> held;
        // Samples the key once a frame, so the list has one entry for each frame that ran.
        void on_frame() override { held.push_back(world().input().key("Escape") ? 1 : 0); }
    };
    auto world = app::make_world(test_options());
    world->load_scene(scenes::Startup.index);
    auto& w = world->create("Watcher").add<Watcher>();
    std::ostringstream out, err;
    Runner runner(*world, out, err, 1.0f / 60.0f);
    std::istringstream in(R"({"do":"key","key":"Escape"}
{"do":"frames","n":3}
{"do":"hold","key":"Escape","frames":2}
{"do":"frames","n":3})");
    ASSERT_EQ(runner.run(in), 0) << err.str();
    // Only the two "frames" commands run frames, hence six entries. The press is down in frame 1
    // and up from frame 2; the hold is down in frames 4 and 5 and up in frame 6.
    EXPECT_EQ(w.held, (std::vector<int>{1, 0, 0, 1, 1, 0}));
}

TEST(SessionRunner, BinaryReadsAScriptFileAndExitsTwoOnError) {
    std::string path = ::testing::TempDir() + "/bad_script.jsonl";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("{\"do\":\"snapshot\"}\n{\"do\":\"nope\"}\n", f);
    std::fclose(f);
    // The error stream is folded into standard output so that the one pipe carries both the
    // snapshot and the error.
    std::string cmd = std::string(SP_STRIKEPOINT_BINARY) + " --headless --data-dir " + ::testing::TempDir() + "/sp_data --script " + path + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("\"frame\":0"), std::string::npos) << output;
    EXPECT_NE(output.find("script line 2: unknown command \"nope\""), std::string::npos) << output;
}

}  // namespace
}  // namespace sp::session
