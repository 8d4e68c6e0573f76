#pragma once
// A headless world with the mission scene loaded for one level, and a few helpers to drive it.

#include <algorithm>
#include <functional>
#include <string>

#include "content/mission_scene.h"
#include "engine/ui/widgets.h"
#include "frontend/LevelSelection.h"
#include "mission/GameController.h"
#include "services/ads/ad_manager.h"
#include "tests/support/test_world.h"
#include "names/scenes.h"
#include "combat/install.h"

namespace sp::testing {

struct MissionWorld : TestWorld {
    // `prepare` runs on the store before the scene loads (what earlier launches left there).
    explicit MissionWorld(int last_level, const std::function<void(Store&)>& prepare = {}, int selected = -2) {
        game::install_combat();  // the mission's counters and aim probes come from combat, as in the game
        content::register_mission_scene();
        world->store().set_int("LastLevel", last_level);
        game::LevelSelection::selectedLvlIdx = selected != -2 ? selected : (last_level == 100 ? 1 : last_level);
        if (prepare) prepare(world->store());
        world->load_scene(scenes::Mission.index);
    }

    game::GameController& gc() { return *game::GameController::instance; }

    // Frames with fresh input each frame; `keys` go down in the first one.
    void step(int n = 1, const std::string& key = "") {
        for (int i = 0; i < n; ++i) {
            world->input().begin_frame();
            if (i == 0 && !key.empty()) world->input().key_down(key);
            world->step(dt);
            if (i == 0 && !key.empty()) world->input().key_up(key);
        }
    }
    void back_key() { step(1, "Escape"); }
    // Steps until game time reaches `t` (or unscaled time runs 60 s past, while paused).
    void run_until(double t) {
        double limit = world->time().unscaled_time + 60.0;
        while (world->time().time < t && world->time().unscaled_time < limit) step();
    }
    // The start control, pressed once the briefing is up.
    void start() {
        if (world->time().frame == 0) step();
        world->find_any("StartMissionBtn")->get<Button>()->click();
        step();
    }
    // Custom-channel events of this name (logged events also go to the event-log channel).
    int events_named(const std::string& name) {
        auto& ev = world->analytics().events();
        return static_cast<int>(std::count_if(ev.begin(), ev.end(), [&](auto& e) {
            return e.name == name && e.service == "custom";
        }));
    }
    // Sequence requests the ad manager received.
    int ad_requests(int sequence) {
        auto* m = game::AdManager::Instance(*world);
        if (!m) return -1;
        return static_cast<int>(std::count_if(m->requests().begin(), m->requests().end(),
                                               [&](auto& r) { return r.sequence == sequence; }));
    }
    bool logged(const std::string& fragment) {
        for (auto& l : log::peek_lines())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
};

}  // namespace sp::testing
