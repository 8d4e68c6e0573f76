/*
 * Plays the game by seeded random input and reports the first rule it breaks. explore() prepares a
 * scratch data folder and a headless World, then Explorer::walk() takes the requested steps. At a
 * step, step() reads the controls on screen and hands over to on_ad(), play_burst() or
 * press_control(), or it goes back or waits. Their input goes through run(), which records the
 * line in walk_.script before the runner executes it. A broken rule surfaces as an exception that
 * walk() catches, after which the summary and the script are written out.
 */
#include "app/explore/explorer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/explore/invariants.h"
#include "app/host.h"
#include "app/options.h"
#include "combat/CharacterDamage.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "mission/GameController.h"
#include "names/tags.h"
#include "services/adkit/ad_kits.h"

namespace sp::explore {

namespace {

using json = nlohmann::json;
using game::GameController;

// A pointer command on `control` at a point given in reference pixels; scripts speak window pixels.
json at_point(const char* command, const Object& control, glm::vec2 reference) {
    // The point travels as a rect of zero size, since the conversion works on rects.
    Rect r = to_window_pixels(Rect{reference.x, reference.y, 0.0f, 0.0f});
    // Two decimals are plenty and keep the saved script readable; the point stays inside the control.
    return {{"do", command}, {"x", std::round(r.x * 100.0) / 100.0}, {"y", std::round(r.y * 100.0) / 100.0},
            {"name", control.name()}};
}

// Stricter than the test in Invariants::way_on: the controller must also be active and ObjCheck
// must be false before the walk sends mission input.
bool in_play() {
    GameController* gc = GameController::instance.get();
    return gc && gc->active_and_enabled() && !gc->ObjCheck && !GameController::isGameover &&
           !GameController::isLevelComplete;
}

// play_burst() indexes both tables with pick(0, 5), so a change in their length must be matched
// there.
const char* const kMoveKeys[] = {"W", "A", "S", "D", "Up", "Left"};
const char* const kTapKeys[] = {"Space", "C", "R", "Q", "E", "F"};

}  // namespace

// out_ and err_ are declared before runner_ in the class, so they are already built when the
// runner is handed them.
Explorer::Explorer(World& world, std::uint64_t seed, float dt, std::set<std::string> skipped_rules)
    : runner_(world, out_, err_, dt), rng_(seed), seed_(seed), skipped_(std::move(skipped_rules)) {
    // A static local registers the "check" command once per process, however many explorers are
    // made.
    static const bool installed = (install_check_command(), true);
    (void)installed;
}

// The game's own generator, not the library's distributions, so a seed walks the same road on
// every platform the game builds for.
int Explorer::pick(int lo, int hi) { return rng_.range(lo, hi + 1); }
bool Explorer::chance(double p) { return rng_.value() < p; }

// The line is stored before it runs, so the one that throws is the last line of the saved script.
// The runner gets its 1-based number there.
void Explorer::run(const json& line) {
    std::string text = line.dump();
    walk_.script.push_back(text);
    runner_.run_line(text, static_cast<int>(walk_.script.size()));
    // Snapshots are never asked for; what a line prints is not kept.
    out_.str({});
}

void Explorer::frames(int n) { run({{"do", "frames"}, {"n", n}}); }

std::string Explorer::random_text() {
    // Awkward names on purpose: empty, only spaces, multi-byte UTF-8, markup, and one of 40
    // characters.
    static const char* const kWords[] = {"Rook", "", "  ", "Ana Maria", "x", "\xc3\x89lise", "\xe5\x90\x8d\xe5\x89\x8d",
                                         "0123456789012345678901234567890123456789", "<b>", "Drop;--", "\xf0\x9f\x99\x82"};
    return kWords[pick(0, static_cast<int>(std::size(kWords)) - 1)];
}

// Reads the screen afresh and presses one control picked evenly from those that can take a tap;
// with none, it waits 1 to 30 frames.
void Explorer::press_control() {
    ScreenControls controls = screen_controls(world());
    if (controls.pressable.empty()) {
        frames(pick(1, 30));
        return;
    }
    const Control& c = controls.pressable[static_cast<std::size_t>(pick(0, static_cast<int>(controls.pressable.size()) - 1))];
    // Noted before the tap runs, so a control whose press breaks a rule still counts as pressed.
    std::string key = control_key(*c.object);
    walk_.pressed.insert(key);
    switch (c.kind) {
        case Control::Kind::Button:
            run(at_point("tap", *c.object, c.rect.center()));
            frames(pick(2, 30));
            break;
        case Control::Kind::Slider: {
            // Within the part of the track the cover rule checks.
            float x = c.rect.x + c.rect.w * static_cast<float>(pick(20, 80)) / 100.0f;
            // For a track at x = 100 with w = 200, the tap lands between 140 and 260.
            run(at_point("tap", *c.object, {x, c.rect.center().y}));
            frames(pick(2, 10));
            break;
        }
        case Control::Kind::Field:
            run(at_point("tap", *c.object, c.rect.center()));
            frames(2);
            run({{"do", "type"}, {"name", c.object->name()}, {"text", random_text()}});
            frames(pick(1, 10));
            break;
        case Control::Kind::Scroll: {
            json drag = at_point("drag", *c.object, c.rect.center());
            // The swipe covers up to 60% of the list's width either way: -240 to 240 reference
            // pixels for a width of 400. It is converted as a width, because it is a distance and
            // not a position.
            Rect d = to_window_pixels(Rect{0.0f, 0.0f, c.rect.w * static_cast<float>(pick(-60, 60)) / 100.0f, 0.0f});
            drag["dx"] = std::round(d.w);
            // Only lists whose content is wider than their frame count as scrollable, so the swipe
            // is purely horizontal.
            drag["dy"] = 0;
            drag["frames"] = pick(1, 20);
            run(drag);
            frames(pick(1, 20));
            break;
        }
    }
}

// One roll of 0 to 99 picks the action: 30% move, 20% look, 22% fire, 12% tap a key, 6% wait, 4%
// take damage, 6% fell the enemies.
void Explorer::play_burst() {
    int what = pick(0, 99);
    if (what < 30) {
        // Braced initializers are evaluated left to right, so the key is drawn before the frame
        // count and a seed gives the same line under any compiler.
        run({{"do", "hold"}, {"key", kMoveKeys[pick(0, 5)]}, {"frames", pick(10, 120)}});
        frames(pick(10, 120));
    } else if (what < 50) {
        run({{"do", "look"}, {"x", pick(-40, 40)}, {"y", pick(-10, 10)}, {"frames", pick(5, 60)}});
    } else if (what < 72) {
        int n = pick(5, 90);
        run({{"do", "hold"}, {"key", "Fire"}, {"frames", n}});
        // The wait is at least as long as the hold: n = 40 gives 40 to 60 frames.
        frames(n + pick(0, 20));
    } else if (what < 84) {
        run({{"do", "key"}, {"key", kTapKeys[pick(0, 5)]}});
        frames(pick(2, 30));
    } else if (what < 90) {
        frames(pick(30, 300));
    } else if (what < 94) {
        run({{"do", "hurt_player"}, {"amount", chance(0.5) ? 1000 : pick(5, 40)}});
        frames(pick(2, 60));
    } else {
        // The scripted shortcut to a win: every soldier the player could reach falls.
        GameController* gc = GameController::instance.get();
        if (gc && gc->isTDM) {
            // Scripted hits reach shown soldiers only; between respawns there may be none.
            bool any = false;
            world().for_each_with_tag(tags::Enemy, [&](Object&) { any = true; });
            if (any) run({{"do", "damage"}, {"tag", tags::Enemy}, {"all", true}, {"amount", 1000}});
        } else {
            // Names are gathered first and the damage lines run afterwards, so the game does not
            // change its components while they are being iterated.
            std::vector<std::string> names;
            world().for_each_component<game::CharacterDamage>([&](game::CharacterDamage& d) {
                Object& o = d.object();
                // The damage line finds its target by name, so objects that share a name are left
                // out.
                if (world().find_all_named(o.name(), true).size() == 1) names.push_back(o.name());
            });
            for (const std::string& n : names) run({{"do", "damage"}, {"object", n}, {"amount", 1000}});
        }
        frames(pick(2, 60));
    }
}

// With a rewarded ad on top, 35% of rolls end it by script, 35% press a control and 30% wait. With
// another kind the first share goes to pressing, making 70%.
void Explorer::on_ad() {
    auto* system = world().system<game::adkit::AdKitSystem>();
    const auto* panel = system ? system->kits.screen().top() : nullptr;
    int what = pick(0, 99);
    if (panel && panel->kind == game::adkit::PanelKind::Rewarded && what < 35) {
        // "finished" is listed twice, so it comes up half the time and the other two a quarter
        // each.
        static const char* const kEnds[] = {"finished", "finished", "skipped", "failed"};
        run({{"do", "ad_result"}, {"result", kEnds[pick(0, 3)]}});
        frames(pick(2, 20));
    } else if (what < 70) {
        press_control();
    } else {
        frames(pick(30, 200));
    }
}

// Controls are noted as seen before an action is chosen, which is what never_pressed is later
// worked out from. An open ad takes precedence over everything else. In play the odds are 45%
// burst, 41% press, 7% Escape and 7% wait; outside play the burst's share goes to pressing, making
// 86%.
void Explorer::step() {
    ScreenControls controls = screen_controls(world());
    std::string screen = screen_name(world(), controls);
    walk_.screens.insert(screen);
    for (const Control& c : controls.pressable) seen_.insert(control_key(*c.object));
    auto* system = world().system<game::adkit::AdKitSystem>();
    if (system && !system->kits.screen().panels.empty()) return on_ad();
    int what = pick(0, 99);
    bool playing = in_play();
    if (playing && what < 45) return play_burst();
    if (what < 86) return press_control();
    if (what < 93) {
        run({{"do", "key"}, {"key", "Escape"}});
        frames(pick(2, 30));
        return;
    }
    frames(pick(1, 240));
}

// What the rules counted in this life of the game, added to the walk's figures.
void Explorer::add_life() {
    // The rule state lives in the World's cache, so its mission count covers one life and is
    // summed. The warning figure is copied whole from the log's tally, so the latest value
    // replaces the earlier one.
    auto& rules = world().cache<Invariants>();
    walk_.missions += rules.missions();
    walk_.warnings = rules.warnings();
    walk_.lives += 1;
}

void Explorer::set_relaunch(std::function<World&()> relaunch) {
    can_relaunch_ = true;
    runner_.set_relaunch(std::move(relaunch));
}

Walk Explorer::walk(int steps) {
    walk_ = Walk{};
    seen_.clear();
    try {
        run({{"do", "seed"}, {"n", seed_}});
        run({{"do", "launch"}});
        frames(1);
        json first{{"do", "check"}};
        // The check command keeps the skipped rules in the World's cache, so the first check of a
        // life names them and later ones need not.
        if (!skipped_.empty()) first["skip"] = skipped_;
        run(first);
        for (int i = 1; i <= steps; ++i) {
            // Set before the step runs, so when something throws it already holds the number of
            // the failing step. A fault in the opening lines is reported as step 0.
            walk_.steps = i;
            step();
            if (world().device().quit_requested()) {
                // The player quit: the game starts again on the same data folder, or the walk ends.
                if (!can_relaunch_) break;
                // Must come before the relaunch, which destroys the World holding this life's
                // counts.
                add_life();
                run({{"do", "relaunch"}});
                frames(1);
                run(skipped_.empty() ? json{{"do", "check"}} : json{{"do", "check"}, {"skip", skipped_}});
                continue;
            }
            run({{"do", "check"}});
        }
    } catch (const std::exception& e) {
        walk_.fault = e.what();
        walk_.fault_step = walk_.steps;
    }
    add_life();
    for (const std::string& key : seen_) {
        if (walk_.pressed.count(key)) continue;
        auto slash = key.find('/');
        // "Shop/Buy" is filed as "Buy" under "Shop". A key without a slash goes under the empty
        // panel name; there npos + 1 wraps to 0, so substr keeps the whole key.
        walk_.never_pressed[slash == std::string::npos ? "" : key.substr(0, slash)].insert(key.substr(slash + 1));
    }
    return walk_;
}

void print_summary(const Walk& walk, std::ostream& out) {
    out << "explored " << walk.steps << " steps: " << walk.screens.size() << " screens, " << walk.pressed.size()
        << " distinct controls pressed, " << walk.missions << " missions, " << (walk.fault ? 1 : 0) << " faults\n";
    if (walk.lives > 1) out << "the player quit and came back " << walk.lives - 1 << " times\n";
    if (walk.warnings) out << "warnings logged: " << walk.warnings << "\n";
    for (const auto& [panel, names] : walk.never_pressed) {
        out << "never pressed on " << (panel.empty() ? "the screen" : panel) << ":";
        for (const std::string& n : names) out << " " << n;
        out << "\n";
    }
}

namespace {
// A folder of the walk's own under the system's temporary folder, removed when the walk ends.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "strikepoint-explore-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder under " + pattern);
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

// Returns 0 for a walk without a fault, 1 if such a walk could not be written to the requested
// file, 2 if the data folder could not be copied, and kInvariantExitCode for a fault. The scratch
// folder is declared first so that it is removed last, after the World that uses it is gone.
int explore(const app::Options& o, std::ostream& out, std::ostream& err) {
    ScratchFolder scratch;
    // What the walk logs is counted in its summary, not streamed; a fault prints the error it found.
    log::set_console(false);
    if (!o.data_dir.empty()) {
        // The player's own folder is only read: the walk plays on a copy.
        std::error_code ec;
        std::filesystem::copy(o.data_dir, scratch.path,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            err << "strikepoint: cannot copy the data folder '" << escape_control(o.data_dir) << "': " << ec.message() << "\n";
            return 2;
        }
    }
    app::Options options = o;
    options.headless = true;
    // The store is kept in the scratch folder and not in memory, so a relaunched game can find
    // what the previous life saved.
    options.memory_store = false;
    options.data_dir = scratch.path.string();
    set_ui_window_size(glm::vec2(o.width, o.height));
    std::unique_ptr<World> world = app::make_world(options, false);
    Explorer explorer(*world, o.seed, o.dt, o.skip_rules);
    explorer.set_relaunch([&]() -> World& {
        // The old World is destroyed before the statics are reset and the new one is built.
        // Assigning directly would build the second while the first was still alive.
        world.reset();
        Statics::instance().reset_all();
        world = app::make_world(options, false);
        return *world;
    });
    Walk walk = explorer.walk(o.explore);
    print_summary(walk, out);
    // A clean walk is kept only when asked for; a failing one always is.
    if (!walk.fault && o.explore_script.empty()) return 0;
    // Without a requested path, seed 7 gives "explore-7.jsonl" in the current directory.
    std::string path = o.explore_script.empty() ? "explore-" + std::to_string(o.seed) + ".jsonl" : o.explore_script;
    std::ofstream file(path);
    for (const std::string& line : walk.script) file << line << "\n";
    if (!walk.fault) {
        if (!file) err << "strikepoint: cannot write the walk to '" << path << "'\n";
        return file ? 0 : 1;
    }
    out << "fault at step " << walk.fault_step << ": " << *walk.fault << "\n";
    if (file) {
        out << "the walk is saved as " << path << "; replay it with: strikepoint --headless --script " << path;
        // The script stores window pixels and frame counts, so a replay needs the same window size
        // and time step; the hint names them only when they differ from 1280x720 and 1/60.
        if (o.width != 1280 || o.height != 720) out << " --size " << o.width << "x" << o.height;
        if (o.dt != 1.0f / 60.0f) out << " --dt " << o.dt;
        out << " --data-dir \"$(mktemp -d)\"" << (o.data_dir.empty() ? "" : " (on a copy of " + escape_control(o.data_dir) + ")");
        out << "\n";
    } else {
        err << "strikepoint: cannot write the walk to '" << escape_control(path) << "'\n";
    }
    // The fault decides the exit code even when the script could not be saved.
    return session::kInvariantExitCode;
}

}  // namespace sp::explore
