#include "app/cli.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/explore/explorer.h"
#include "app/explore/invariants.h"
#include "app/autopilot/autopilot_run.h"
#include "app/autopilot/campaign_run.h"
#include "app/bake_nav_meshes.h"
#include "app/host.h"
#include "app/record/recording.h"
#include "app/start.h"
#include "app/options.h"
#include "app/store_guard.h"
#include "app/web_page.h"
#include "app/session/runner.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/platform.h"
#include "engine/core/paths.h"
#include "engine/core/statics.h"
#include "engine/core/text.h"
#include "engine/render/window_host.h"
#include "engine/store/store.h"
#include "engine/ui/layout.h"
#include "mission/mission_start.h"
#include "names/scenes.h"

namespace sp::app {

namespace {

bool has_display() {
    // A browser tab always has its canvas.
    if (platform::in_browser()) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int run_script(std::unique_ptr<World>& world, const Options& o) {
    // A walk the explorer saved checks the game's rules where it did.
    static const bool check = (explore::install_check_command(), true);
    (void)check;
    session::Runner runner(*world, std::cout, std::cerr, o.dt);
    runner.set_relaunch([&]() -> World& {
        world.reset();
        Statics::instance().reset_all();
        world = make_world(o, false);
        return *world;
    });
    if (o.script == "-") return runner.run(std::cin);
    std::error_code ec;
    // A directory opens as a stream on Linux and then fails on the first read.
    if (std::filesystem::is_directory(o.script, ec)) {
        std::cerr << "strikepoint: cannot read script '" << escape_control(o.script) << "': it is a directory\n";
        return 2;
    }
    std::ifstream in(o.script);
    if (!in) {
        std::cerr << "strikepoint: cannot read script '" << escape_control(o.script) << "'\n";
        return 2;
    }
    return runner.run(in);
}

int run_headless(World& world, const Options& o) {
    enter(world, o);
    int frames = o.frames >= 0 ? o.frames : 600;
    for (int i = 0; i < frames; ++i) {
        world.input().begin_frame();
        world.step(o.dt);
    }
    std::cout << "headless run: " << frames << " frames, " << world.time().time << " s of game time, scene "
              << world.scene_index() << "\n";
    return 0;
}

int run_window(World& world, const Options& o) {
    std::unique_ptr<SessionRecorder> recorder;
    // The store as the session starts it, before the first scene writes anything.
    if (!o.record.empty()) recorder = std::make_unique<SessionRecorder>(o.record, world, o);
    enter(world, o);
    // The bot plays in the window too, through the same input a player uses.
    if (o.autopilot) Autopilot::ensure(world).on = true;
    WindowOptions w;
    w.frames = o.frames > 0 ? o.frames : 0;
    w.screenshot = o.screenshot;
    w.fullscreen = o.fullscreen;
    w.width = o.width;
    w.height = o.height;
    if (o.dt_given) w.fixed_frame_seconds = o.dt;
    w.frame_stats = o.frame_stats;
    // By pointer: in a browser this function's frame is gone while the page's loop still runs.
    if (recorder) w.before_frame = [rec = recorder.get()](World& played, float dt) { rec->frame(played, dt); };
    expose_to_page(world);
    int code = run_window_loop(world, w);
    if (recorder && !recorder->finish(world)) {
        std::cerr << "strikepoint: the recording '" << escape_control(o.record) << "' could not be written\n";
        return code != 0 ? code : 1;
    }
    return code;
}

}  // namespace

int run(int argc, char** argv) {
    Options o;
    try {
        o = parse_options(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "strikepoint: " << e.what() << "\n" << usage();
        return 2;
    }
    if (o.help) {
        std::cout << usage();
        return 0;
    }
    // A scheduled or called operation the class never registered would first fail when it is
    // due, deep in play: refuse to start instead.
    if (std::vector<std::string> problems; !check_named_operations(problems)) {
        for (const auto& p : problems) std::cerr << "strikepoint: " << p << "\n";
        return 1;
    }
    if (!o.content_dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(o.content_dir, ec)) {
            std::cerr << "strikepoint: --content-dir '" << escape_control(o.content_dir) << "' is not a directory\n";
            return 2;
        }
        set_content_dir(o.content_dir);
    }
    if (!o.bake_nav_meshes.empty()) {
        try {
            return bake_nav_meshes(o.bake_nav_meshes, o, std::cout, std::cerr);
        } catch (const std::exception& ex) {
            std::cerr << "strikepoint: cannot bake navigation meshes: " << escape_control(ex.what()) << "\n";
            return 1;
        }
    }
    if (o.explore > 0) {
        try {
            return explore::explore(o, std::cout, std::cerr);
        } catch (const std::exception& ex) {
            std::cerr << "strikepoint: " << escape_control(ex.what()) << "\n";
            return 1;
        }
    }
    if (!o.replay.empty()) {
        try {
            return replay_session(o.replay, o, std::cout, std::cerr);
        } catch (const std::exception& ex) {
            std::cerr << "strikepoint: " << escape_control(ex.what()) << "\n";
            return 1;
        }
    }
    bool headless = o.headless || !o.script.empty() || !has_display();
    if (!o.record.empty() && headless) {
        std::cerr << "strikepoint: --record needs a window (a display); a headless run replays, it does not record\n";
        return 2;
    }
    // Scenes are laid out for the window size asked for (snapshots report it headless); a window
    // reports its real size once it is open.
    set_ui_window_size(glm::vec2(o.width, o.height));
    // The campaign run starts from a fresh store and must never touch the player's own.
    if (o.campaign) o.memory_store = true;
    if (int code = claim_data_folder(o, !headless, std::cerr)) return code;
    std::unique_ptr<World> world;
    try {
        world = make_world(o, !headless);
    } catch (const std::exception& e) {
        std::cerr << "strikepoint: cannot start: " << e.what() << "\n";
        return 1;
    }
    try {
        int code = 0;
        if (!o.script.empty()) code = run_script(world, o);
        else if (headless && o.autopilot && o.campaign) code = run_campaign(*world, o, std::cout);
        else if (headless && o.autopilot) code = run_autopilot(*world, o, std::cout);
        else if (headless) code = run_headless(*world, o);
        else code = run_window(*world, o);
        // Progress that could not be saved is a failed run, whatever the run itself did.
        return with_store_verdict(*world, code, std::cerr);
    } catch (const std::exception& e) {
        // A scene that cannot be built: say which and stop, rather than play on half-built.
        std::cerr << "strikepoint: " << escape_control(e.what()) << "\n";
        return 1;
    }
}

}  // namespace sp::app
