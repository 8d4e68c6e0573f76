#pragma once
// A headless world with the game's scenes installed and the start-up scene loaded, and helpers
// to press its buttons and read it.

#include <functional>
#include <string>

#include "content/install.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace sp::testing {

struct StartupWorld : TestWorld {
    // `prepare` runs on the store before the scene loads (what earlier runs left there).
    explicit StartupWorld(const std::function<void(Store&)>& prepare = {}, bool load = true) {
        content::install(*world);
        if (prepare) prepare(world->store());
        if (load) launch();
    }
    void launch() {
        world->load_scene(0);
        frames(2);
    }

    int stored(const std::string& key, int fallback = -1) { return world->store().get_int(key, fallback); }
    std::string stored_text(const std::string& key) { return world->store().get_string(key, "<absent>"); }
    // Clicks played since the last call.
    int clicks() {
        int n = 0;
        for (auto& p : world->system<AudioSystem>()->take_played())
            if (p.value("clip", "") == "click") ++n;
        return n;
    }
    int events_named(const std::string& name) {
        int n = 0;
        for (auto& e : world->analytics().events()) n += e.name == name;
        return n;
    }
};

}  // namespace sp::testing
