// The scripted-session switch of the autopilot.

#include <gtest/gtest.h>

#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"
#include "tests/combat/mission_wiring.h"

namespace sp::app {
namespace {

// Runs a whole script in its constructor and keeps what a test may ask about afterwards: the
// world, still alive, both output streams and the exit code.
struct Session {
    std::unique_ptr<World> world;
    std::ostringstream out, err;
    int code = -1;

    explicit Session(const std::string& script) {
        // Statics outlive a world, so they are cleared before the new one is built. The autopilot
        // command has to be installed before the runner meets it in a script.
        Statics::instance().reset_all();
        install_autopilot_session_command();
        Options options;
        options.memory_store = true;
        world = make_world(options);
        game::testing::wire_mission_combat(*world);
        session::Runner runner(*world, out, err, 1.0f / 60.0f);
        std::istringstream in(script);
        code = runner.run(in);
    }
    // The output holds one JSON document a line. Each is parsed in turn and the last one stays;
    // with no output the result is a null value.
    nlohmann::json last() const {
        std::istringstream lines(out.str());
        nlohmann::json j;
        for (std::string l; std::getline(lines, l);) j = nlohmann::json::parse(l);
        return j;
    }
};

TEST(AutopilotSession, SwitchedOnItPlaysTheMissionToVictory) {
    Session s(R"({"do":"mission","level":1}
{"do":"autopilot","on":true}
{"do":"seconds","s":90}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.err.str();
    nlohmann::json snap = s.last();
    EXPECT_EQ(snap["statics"]["CharacterDamage.EnemyCountForKills"], 3);
    EXPECT_TRUE(snap["statics"]["GameController.isLevelComplete"].get<bool>());
}

TEST(AutopilotSession, SwitchedOffItLeavesThePlayerStill) {
    Session s(R"({"do":"mission","level":1}
{"do":"autopilot","on":true}
{"do":"seconds","s":3}
{"do":"autopilot","on":false}
{"do":"frames","n":2}
{"do":"snapshot"}
{"do":"seconds","s":2}
{"do":"snapshot"}
)");
    ASSERT_EQ(s.code, 0) << s.err.str();
    // The pilot is looked up in the world that outlived the run: switching off leaves it in place
    // and only clears its flag.
    Autopilot* pilot = Autopilot::of(*s.world);
    ASSERT_NE(pilot, nullptr);
    EXPECT_FALSE(pilot->on);
    EXPECT_TRUE(pilot->started());  // it had pressed the start control
    EXPECT_EQ(s.world->input().axis("Vertical"), 0.0f);
    EXPECT_EQ(s.world->input().axis("Horizontal"), 0.0f);
}

TEST(AutopilotSession, OnMustBeTrueOrFalse) {
    Session s(R"({"do":"autopilot","on":"yes"}
)");
    // A bad argument ends the run with code 2, and the message gives the script line, counted from
    // 1.
    EXPECT_EQ(s.code, 2);
    EXPECT_NE(s.err.str().find("script line 1"), std::string::npos);
    EXPECT_NE(s.err.str().find("\"on\" must be true or false"), std::string::npos);
}

}  // namespace
}  // namespace sp::app
