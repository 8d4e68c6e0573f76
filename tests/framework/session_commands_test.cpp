/*
 * Drives the scripted session commands as a script would: each test hands a line of JSON to run(),
 * which looks the command up in the session registry and executes it against the fixture's world.
 * Commands that last several frames step that world through the callback in the context. Failures
 * raised as ScriptError are turned into text by error_of(), so tests can match part of the
 * message. The commands must be installed before a lookup, which the fixture's constructor does.
 */
#include <gtest/gtest.h>

#include "engine/session/registry.h"
#include "framework/session_commands.h"
#include "framework/weapon_behaviour.h"
#include "tests/framework/fixture.h"

namespace sp::fw::testing {
namespace {

// Writes the look deltas it reads each frame.
class LookReader : public Component {
    SP_COMPONENT(LookReader)
public:
    // Must be set before the first frame, since on_frame() reads through it unchecked.
    PlayerInput* input = nullptr;
    std::vector<glm::vec2> seen;
    void on_frame() override { seen.emplace_back(input->lookX, input->lookY); }
};

struct CommandTest : FrameworkTest {
    CommandTest() { install_session_commands(); }
    void run(const std::string& line) {
        nlohmann::json cmd = nlohmann::json::parse(line);
        // Calls the per-frame action before each step, so what it sets is already in place when
        // that frame runs; the action may be empty.
        session::CommandContext ctx{*w, cmd, 1, [this](int n, const std::function<void()>& each) {
                                        for (int i = 0; i < n; ++i) {
                                            if (each) each();
                                            w->step(w.dt);
                                        }
                                    }};
        const session::CommandSpec* spec = session::Registry::instance().command(cmd["do"]);
        ASSERT_NE(spec, nullptr);
        // A field the command's spec does not declare fails the test here, before the command
        // runs. An ASSERT leaves only run(), so the calling test goes on.
        for (auto& [field, v] : cmd.items()) ASSERT_TRUE(field == "do" || spec->fields.count(field)) << field;
        spec->run(ctx);
    }
    // An empty result means no ScriptError was thrown.
    std::string error_of(const std::string& line) {
        try {
            run(line);
        } catch (const session::ScriptError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(CommandTest, HurtPlayerUsesTheDamageOperation) {
    EXPECT_NE(error_of(R"({"do":"hurt_player","amount":10})").find("needs the player"), std::string::npos);
    PlayerController& p = player();
    run(R"({"do":"hurt_player","amount":30})");
    EXPECT_FLOAT_EQ(p.hitPoints, 70.0f);
    // 500 is far more than the 70 points left, so this hit must kill.
    run(R"({"do":"hurt_player","amount":500})");
    EXPECT_TRUE(p.dead());
}

TEST_F(CommandTest, DamageDeliversAHitAsTheWeaponWouldWithTheGivenFlags) {
    player();
    w.frames(1);
    Journal journal;
    Object& target = box("Target", {0, 1, 5}, {1, 1, 1}, 13);
    auto& simple = target.add<SimpleStandIn>();
    auto& character = target.add<CharacterStandIn>();
    simple.journal = character.journal = &journal;
    simple.label = "Simple";
    character.label = "Character";
    // Both flags are the opposite of their defaults, which the second hit below checks by leaving
    // them out.
    run(R"({"do":"damage","object":"Target","amount":25,"player":false,"explosion":true})");
    // Simple was added first, yet Character is told first: the order of delivery does not follow
    // the order of adding.
    ASSERT_EQ(journal.lines, (std::vector<std::string>{"Character", "Simple"}));
    EXPECT_FLOAT_EQ(journal.hits[0].damage, 25.0f);
    EXPECT_FALSE(journal.hits[0].isPlayer);
    EXPECT_TRUE(journal.hits[0].isExplosion);
    EXPECT_EQ(journal.hits[0].attacker.get(), &WeaponBehaviour::current->object());
    run(R"({"do":"damage","object":"Target","amount":5})");
    EXPECT_TRUE(journal.hits.back().isPlayer) << "a player's hit unless told otherwise";
    EXPECT_FALSE(journal.hits.back().isExplosion);

    box("Wall", {5, 1, 5}, {1, 1, 1}, 4);
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {R"({"do":"damage","object":"Wall","amount":5})", "takes no weapon hits"},
        {R"({"do":"damage","object":"Nobody","amount":5})", "no object \"Nobody\" in the scene"},
        {R"({"do":"damage","object":"Target","tag":"Untagged","amount":5})", "name exactly one target"},
        {R"({"do":"damage","object":"Target","amount":5,"player":1})", "\"player\" must be true or false"},
        {R"({"do":"damage","object":"Target"})", "needs \"amount\""},
    };
    for (const Case& c : cases) EXPECT_NE(error_of(c.line).find(c.error), std::string::npos) << c.line << ": " << error_of(c.line);
}

TEST_F(CommandTest, LookFeedsTheInputComponentForTheGivenFrames) {
    EXPECT_NE(error_of(R"({"do":"look","x":1,"y":1,"frames":2})").find("needs the player"), std::string::npos);
    PlayerController& p = player();
    auto& reader = w->create("Reader").add<LookReader>();
    reader.input = p.input.get();
    w.frames(1);
    // Drops what was recorded before the command, so the list below holds its frames alone.
    reader.seen.clear();
    run(R"({"do":"look","x":2.5,"y":-1,"frames":3})");
    w.frames(1);
    // Three frames carry the deltas, and the extra frame stepped after the command reads zero: the
    // look does not linger.
    EXPECT_EQ(reader.seen, (std::vector<glm::vec2>{{2.5f, -1}, {2.5f, -1}, {2.5f, -1}, {0, 0}}));
    EXPECT_NE(error_of(R"({"do":"look","x":1,"y":1,"frames":0})").find("\"frames\" must be"), std::string::npos);
}

TEST_F(CommandTest, SnapshotSectionShowsThePlayerAndTheSoldiers) {
    player();
    w.frames(1);
    auto& sections = session::Registry::instance().sections();
    ASSERT_TRUE(sections.count("framework"));
    nlohmann::json s = sections.at("framework")(*w);
    EXPECT_EQ(s["player"]["health"], 100.0);
    EXPECT_EQ(s["player"]["weapon"]["name"], "MP5");
    EXPECT_TRUE(s["soldiers"].is_array());
}

}  // namespace
}  // namespace sp::fw::testing
