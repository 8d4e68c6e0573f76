#pragma once
// The mission's screens with ads up, driven through a scripted session as a player meets them:
// a death (game over, then both banners), play and pause with the top banner left up, a
// full-screen ad, and a win. Each screen is checked from the snapshot's layout rectangles.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/session/runner.h"
#include "app/session/snapshot.h"
#include "engine/core/statics.h"
#include "tests/combat/mission_wiring.h"

namespace sp::testing {

struct AdScreenStep {
    const char* name;    // the screen reached, for messages and picture names
    const char* script;  // session lines that lead to it from the previous one
};

inline const std::vector<AdScreenStep>& ad_screen_steps() {
    static const std::vector<AdScreenStep> steps = {
        {"gameover", R"({"do":"memory","mb":4000}
{"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2}
{"do":"hurt_player","amount":1000}
{"do":"seconds","s":3.2}
{"do":"ad_close"}
{"do":"frames","n":2})"},
        {"play", R"({"do":"press","name":"RestartBtn"}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":30})"},
        {"interstitial", R"({"do":"key","key":"Escape"}
{"do":"seconds","s":1.0})"},
        {"pause", R"({"do":"ad_close"}
{"do":"frames","n":2})"},
        {"complete", R"({"do":"press","name":"ResumeBtn"}
{"do":"frames","n":2}
{"do":"damage","object":"Enemy0_Soldier0","amount":500}
{"do":"damage","object":"Enemy0_Soldier1","amount":500}
{"do":"damage","object":"Enemy0_Soldier2","amount":500}
{"do":"seconds","s":4.9}
{"do":"ad_close"}
{"do":"seconds","s":1.0}
{"do":"frames","n":2})"},
    };
    return steps;
}

// A world as the game builds it, with a session runner to drive it.
struct AdScreenSession {
    std::unique_ptr<World> world;
    std::ostringstream out, err;
    std::unique_ptr<session::Runner> runner;

    AdScreenSession() {
        Statics::instance().reset_all();
        app::Options options;
        options.memory_store = true;
        world = app::make_world(options);
        game::testing::wire_mission_combat(*world);
        runner = std::make_unique<session::Runner>(*world, out, err, 1.0f / 60.0f);
    }
    // Runs a step's lines; false (with the reason in `err`) on a bad line.
    bool run(const AdScreenStep& step) {
        std::istringstream lines(step.script);
        int n = 0;
        for (std::string line; std::getline(lines, line);) {
            try {
                runner->run_line(line, ++n);
            } catch (const std::exception& e) {
                err << step.name << " line " << n << ": " << e.what() << "\n";
                return false;
            }
        }
        return true;
    }
};

struct SnapRect {
    double x, y, w, h;
    bool overlaps(const SnapRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

inline SnapRect snap_rect(const nlohmann::json& r) { return {r[0], r[1], r[2], r[3]}; }

// A shown control or a HUD element a player reads: buttons and sliders, labels with text, icons.
inline bool player_facing(const std::string& name, const nlohmann::json& o) {
    if (!o.value("shown", false) || !o.contains("rect")) return false;
    if (name.rfind("AdBanner", 0) == 0 || name.rfind("AdPanel", 0) == 0 || name.rfind("AdClose", 0) == 0) return false;
    if (o.contains("interactable")) return true;
    if (o.contains("text") && o.value("enabled", true) && !o["text"].get<std::string>().empty()) return true;
    return o.contains("sprite") && o.value("enabled", true) && !o["sprite"].get<std::string>().empty();
}

// Every player-facing widget a shown banner overlaps, as "widget under unit" lines.
inline std::vector<std::string> covered_by_banners(const nlohmann::json& snap) {
    std::vector<std::string> out;
    for (const auto& banner : snap["ad_screen"]["banners"]) {
        SnapRect b = snap_rect(banner["rect"]);
        for (const auto& [name, o] : snap["objects"].items())
            if (player_facing(name, o) && snap_rect(o["rect"]).overlaps(b))
                out.push_back(name + " under " + banner["unit"].get<std::string>());
    }
    return out;
}

}  // namespace sp::testing
