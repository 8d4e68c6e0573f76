#pragma once
// A headless world with the menu scene loaded, and helpers to press its buttons and read it.

#include <algorithm>
#include <functional>
#include <string>

#include "content/menu_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/widgets.h"
#include "frontend/MainUI.h"
#include "tests/support/test_world.h"

namespace sp::testing {

struct MenuWorld : TestWorld {
    // `prepare` runs on the store before the scene loads (what earlier play left there).
    explicit MenuWorld(const std::function<void(Store&)>& prepare = {}) {
        content::register_menu_scene();
        if (prepare) prepare(world->store());
        world->load_scene(1);
        step(2);
    }

    game::MainUI& ui() { return *game::MainUI::Instance; }
    void step(int n = 1, const std::string& key = "") {
        for (int i = 0; i < n; ++i) {
            world->input().begin_frame();
            if (i == 0 && !key.empty()) world->input().key_down(key);
            world->step(dt);
        }
    }
    int events_named(const std::string& name) {
        auto& ev = world->analytics().events();
        return static_cast<int>(std::count_if(ev.begin(), ev.end(), [&](auto& e) { return e.name == name; }));
    }
    // Clicks played since the last call.
    int clicks() {
        int n = 0;
        for (auto& p : world->system<AudioSystem>()->take_played())
            if (p.value("clip", "") == "click") ++n;
        return n;
    }
    int stored(const std::string& key, int fallback = 0) { return world->store().get_int(key, fallback); }
};

}  // namespace sp::testing
