#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/explore/explorer.h"
#include "app/explore/invariants.h"
#include "app/host.h"
#include "app/session/runner.h"
#include "combat/CharacterDamage.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "mission/mission_start.h"

namespace sp::testing {
namespace {

std::unique_ptr<World> game_world() {
    Statics::instance().reset_all();
    app::Options options;
    options.memory_store = true;
    return app::make_world(options);
}

// The menu as a returning player reaches it (consent and profile already answered).
std::unique_ptr<World> menu_world() {
    auto world = game_world();
    world->load_scene(1);
    for (int i = 0; i < 3; ++i) world->step(1.0f / 60.0f);
    return world;
}

// Logs an error the first time a mission is up: a fault any walk that reaches a mission finds.
struct MissionLogsError : WorldSystem {
    bool said = false;
    void after_frame(World& w) override {
        if (!said && w.scene_index() == 2) {
            said = true;
            log::error("planted: a mission logs an error");
        }
    }
};

TEST(Explorer, TheSameSeedWalksTheSameRoad) {
    auto walk = [](std::uint64_t seed) {
        auto world = game_world();
        return explore::Explorer(*world, seed, 1.0f / 60.0f, {"labels", "cover"}).walk(400);
    };
    explore::Walk a = walk(7), b = walk(7), c = walk(8);
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.fault, b.fault);
    EXPECT_GT(a.pressed.size(), 5u) << "the walk pressed almost nothing";
    EXPECT_NE(a.script, c.script);
}

TEST(Explorer, EachRuleCatchesItsPlantedFault) {
    struct Case {
        const char* rule;
        std::function<void(World&)> plant;
    };
    const Case cases[] = {
        {"labels", [](World& w) { w.find_any("Totalgold")->get<Label>()->set_text("1234"); }},
        {"store", [](World& w) { w.store().set_int("complete4", 7); }},
        {"store", [](World& w) { w.store().set_int("SelectedWeapon", 3); }},  // never bought
        {"time", [](World& w) { w.time().scale = 0.0f; }},
        {"log", [](World&) { log::error("planted"); }},
        {"cover",
         [](World& w) {
             // A control on a canvas above the menu, over its middle.
             Object& top = w.create("PlantedCanvas");
             top.add<Canvas>().order = 50;
             Object& b = w.create("PlantedBtn", &top);
             b.add<RectLayout>().place(Anchor::Center, 0, 0, 900, 500);
             b.add<Button>();
         }},
        {"way",
         [](World& w) {
             for (Object* o : w.find_all_named("MenuCanvas", true)) o->set_active(false);
             auto& rules = w.cache<explore::Invariants>();
             EXPECT_FALSE(rules.check(w)) << "a screen may be empty for a moment (a loading screen)";
             for (int i = 0; i < 46 * 60; ++i) w.step(1.0f / 60.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto world = menu_world();
        auto& rules = world->cache<explore::Invariants>();
        ASSERT_FALSE(rules.check(*world)) << "the menu breaks a rule before anything is planted";
        c.plant(*world);
        world->step(1.0f / 60.0f);
        auto fault = rules.check(*world);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->rfind(std::string(c.rule) + ": ", 0), 0u) << *fault;
    }
}

TEST(Explorer, AMissionWithoutSoldiersIsCaught) {
    auto world = game_world();
    ASSERT_TRUE(game::start_mission(*world, game::MissionChoice::campaign(3)));
    world->step(1.0f / 60.0f);
    std::vector<game::CharacterDamage*> soldiers;
    world->find_components(soldiers);
    ASSERT_FALSE(soldiers.empty());
    for (auto* s : soldiers) s->object().set_active(false);
    auto fault = world->cache<explore::Invariants>().check(*world);
    ASSERT_TRUE(fault);
    EXPECT_EQ(*fault, "mission: level 3 started with no soldiers");
}

TEST(Explorer, AFailingWalkReplaysToTheSameFailure) {
    auto world = game_world();
    world->add_system(std::make_unique<MissionLogsError>());
    explore::Walk walk = explore::Explorer(*world, 3, 1.0f / 60.0f, {"labels", "cover", "mission"}).walk(5000);
    ASSERT_TRUE(walk.fault) << "the walk never reached a mission";
    EXPECT_EQ(*walk.fault, "log: an error was logged: error: planted: a mission logs an error");

    auto replay = game_world();
    replay->add_system(std::make_unique<MissionLogsError>());
    std::ostringstream out, err;
    session::Runner runner(*replay, out, err, 1.0f / 60.0f);
    std::string script;
    for (const auto& line : walk.script) script += line + "\n";
    std::istringstream in(script);
    EXPECT_EQ(runner.run(in), 4);
    EXPECT_EQ(err.str(), "script line " + std::to_string(walk.script.size()) + ": " + *walk.fault + "\n");
}

TEST(Explorer, TapsAndDragsGoThroughTheScreen) {
    auto world = menu_world();
    std::ostringstream out, err;
    session::Runner runner(*world, out, err, 1.0f / 60.0f);
    Object* play = world->find("PlayBtn");
    ASSERT_TRUE(play);
    Rect r = to_window_pixels(rect_of(*play));
    glm::vec2 c = r.center();
    // The name must be what the finger lands on.
    EXPECT_THROW(runner.run_line(R"({"do":"tap","x":)" + std::to_string(c.x) + R"(,"y":)" + std::to_string(c.y) +
                                     R"(,"name":"SettingsBtn"})",
                                 1),
                 session::ScriptError);
    runner.run_line(R"({"do":"tap","x":)" + std::to_string(c.x) + R"(,"y":)" + std::to_string(c.y) + R"(,"name":"PlayBtn"})", 2);
    EXPECT_TRUE(play->shown()) << "a tap lands only once the frames run";
    runner.frames(2);
    ASSERT_TRUE(world->find_any("MainMenu") && world->find_any("ModeSelection"));
    EXPECT_FALSE(world->find_any("MainMenu")->shown());
    EXPECT_TRUE(world->find_any("ModeSelection")->shown());
    EXPECT_THROW(runner.run_line(R"({"do":"drag","x":1,"y":1,"dx":5,"dy":0,"frames":0})", 3), session::ScriptError);
}

}  // namespace
}  // namespace sp::testing
