/*
 * Tests the seeded explorer, the rules it checks and the replay of its walks. A walk drives a
 * world from a seed and returns the script it wrote, what it pressed and any fault; a session
 * runner given that script must reach the same fault. The rules live in an Invariants object
 * fetched from the world's cache, and check returns either nothing or a text that begins with the
 * rule's name. The last two tests go further out, to the built binary run in a shell and to the
 * explore entry point.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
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

// Resetting the statics first keeps one world's state out of the next, so a caller replacing a
// world must destroy the old one before calling this. The memory store starts each world without
// earlier progress.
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
    // Callers look up menu objects as soon as this returns, so the scene gets three frames first.
    for (int i = 0; i < 3; ++i) world->step(1.0f / 60.0f);
    return world;
}

// Logs an error the first time a mission is up: a fault any walk that reaches a mission finds.
struct MissionLogsError : WorldSystem {
    // Set at the first mission frame, so the error is logged once per world and not again on each
    // later frame.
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
    // The three walks run one after another, each in its own world that is gone before the next is
    // made.
    explore::Walk a = walk(7), b = walk(7), c = walk(8);
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.fault, b.fault);
    // Two empty scripts would also be equal; more than five presses shows that the comparison
    // above had something to compare.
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
             // The high order puts this canvas over the menu, and the 900 by 500 button in its
             // centre then lies on top of the menu's own controls.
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
             // An empty screen is a fault only if it lasts: 46 * 60 steps of 1/60 s make 46
             // seconds. The check just above saw the screen already empty and found nothing wrong.
             for (int i = 0; i < 46 * 60; ++i) w.step(1.0f / 60.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto world = menu_world();
        auto& rules = world->cache<explore::Invariants>();
        // A clean check before planting ties the fault found afterwards to the plant.
        ASSERT_FALSE(rules.check(*world)) << "the menu breaks a rule before anything is planted";
        c.plant(*world);
        world->step(1.0f / 60.0f);
        auto fault = rules.check(*world);
        ASSERT_TRUE(fault);
        // Searching back from position 0 can match only at the start, so the text must open with,
        // say, "store: "; the word further along does not count.
        EXPECT_EQ(fault->rfind(std::string(c.rule) + ": ", 0), 0u) << *fault;
    }
}

TEST(Explorer, AMissionWithoutSoldiersIsCaught) {
    auto world = game_world();
    ASSERT_TRUE(game::start_mission(*world, game::MissionChoice::campaign(3)));
    world->step(1.0f / 60.0f);
    std::vector<game::CharacterDamage*> soldiers;
    world->find_components(soldiers);
    // With soldiers present at first, the fault below can come only from switching them off.
    ASSERT_FALSE(soldiers.empty());
    for (auto* s : soldiers) s->object().set_active(false);
    auto fault = world->cache<explore::Invariants>().check(*world);
    ASSERT_TRUE(fault);
    EXPECT_EQ(*fault, "mission: level 3 started with no soldiers");
}

TEST(Explorer, AFailingWalkReplaysToTheSameFailure) {
    // A game whose missions log an error, started again (as a new process would) after a quit.
    auto planted = [] {
        auto w = game_world();
        w->add_system(std::make_unique<MissionLogsError>());
        return w;
    };
    std::unique_ptr<World> world = planted();
    // The fault expected below comes from the log rule, which is not in this list, so the list
    // does not name the only rules in force.
    explore::Explorer explorer(*world, 3, 1.0f / 60.0f, {"labels", "cover", "mission"});
    explorer.set_relaunch([&]() -> World& {
        // The old world goes before planted() resets the statics and builds the next. The returned
        // reference replaces the one the explorer held, which is now dangling.
        world.reset();
        world = planted();
        return *world;
    });
    explore::Walk walk = explorer.walk(5000);
    ASSERT_TRUE(walk.fault) << "the walk never reached a mission";
    EXPECT_EQ(*walk.fault, "log: an error was logged: error: planted: a mission logs an error");

    std::unique_ptr<World> replay = planted();
    std::ostringstream out, err;
    session::Runner runner(*replay, out, err, 1.0f / 60.0f);
    // The replay relaunches in the same way as the walk, planted system included, or a quit in the
    // script would lead to a game without the fault.
    runner.set_relaunch([&]() -> World& {
        replay.reset();
        replay = planted();
        return *replay;
    });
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
    // Taps are given in window pixels, so the button's layout rectangle is converted before its
    // centre is taken.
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
    // A drag spread over zero frames is refused as a script error.
    EXPECT_THROW(runner.run_line(R"({"do":"drag","x":1,"y":1,"dx":5,"dy":0,"frames":0})", 3), session::ScriptError);
}

// Walks that once found a fault (a stale coin label after the +300 video, a practice with no
// soldiers from a fresh menu, CONTINUE starting an empty "level 0" on a fresh install) replay
// with every rule checked after every step.
TEST(ExplorerWalks, WalksThatFoundFaultsRunClean) {
    for (const char* walk : {"coin_label_after_video", "practice_from_fresh_menu", "continue_on_fresh_install"}) {
        SCOPED_TRACE(walk);
        std::string path = std::string(SP_SOURCE_DIR) + "/tests/app/walks/" + walk + ".jsonl";
        // Each walk has its own data folder, emptied before the run, so the binary starts as a
        // fresh install even when an earlier run left files behind.
        std::string data = ::testing::TempDir() + "/sp_walk_" + walk;
        std::string cmd = "rm -rf " + data + " && mkdir -p " + data + " && " + SP_STRIKEPOINT_BINARY +
                          " --headless --script " + path + " --data-dir " + data + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // pclose gives a wait status, not an exit code: a process killed by a signal must fail
        // too, hence WIFEXITED before WEXITSTATUS.
        int status = pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    }
}

// The real game, walked as a player would, from a fresh data folder: three seeds of 2,000 steps,
// on a 16:9 screen, a wide phone and a 4:3 tablet.
TEST(ExplorerWalks, ThreeSeedsOfTheGameBreakNoRule) {
    struct Walk {
        std::uint64_t seed;
        int width, height;
    };
    for (Walk w : {Walk{11, 1280, 720}, Walk{12, 2400, 1080}, Walk{13, 1024, 768}}) {
        std::uint64_t seed = w.seed;
        SCOPED_TRACE(seed);
        Statics::instance().reset_all();
        app::Options o;
        o.explore = 2000;
        o.seed = seed;
        o.width = w.width;
        o.height = w.height;
        o.explore_script = ::testing::TempDir() + "/sp_explore_" + std::to_string(seed) + ".jsonl";
        std::ostringstream out, err;
        EXPECT_EQ(explore::explore(o, out, err), 0) << out.str() << err.str();
        EXPECT_NE(out.str().find("explored 2000 steps: "), std::string::npos) << out.str();
        // The leading space matters: without it "10 faults" would match as well.
        EXPECT_NE(out.str().find(" 0 faults"), std::string::npos) << out.str();
    }
    // The last case ran at 1024 by 768; later tests in this process get the 1280 by 720 window
    // back.
    set_ui_window_size({1280, 720});
}

}  // namespace
}  // namespace sp::testing
