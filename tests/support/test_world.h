#pragma once
// A headless world for tests: in-memory store, recorded analytics, device and audio, physics and
// navigation, fixed frame duration, seeded random, and class-level state reset to its process-start values.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/analytics/analytics.h"
#include "engine/audio/install.h"
#include "engine/nav/install.h"
#include "engine/physics/install.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"

namespace sp::testing {

struct TestWorld {
    std::unique_ptr<World> world = std::make_unique<World>();
    float dt = 1.0f / 60.0f;

    TestWorld() {
        Statics::instance().reset_all();
        log::clear_lines();
        world->set_store(std::make_unique<MemoryStore>());
        world->set_device(std::make_unique<Device>());
        world->set_analytics(std::make_unique<Analytics>());
        world->random().reseed(1);
        install_headless_audio(*world);
        install_physics(*world);
        install_navigation(*world);
    }
    World& operator*() { return *world; }
    World* operator->() { return world.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
    // Scene objects by name, as the scene fixtures read them; a missing one fails the test.
    Object& get(const std::string& name) {
        Object* o = world->find_any(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return get(name).shown(); }
    std::string text(const std::string& name) { return get(name).get<Label>()->text; }
    // Clicks the shown button of that name, as a tap would; false when none could take it.
    bool press(const std::string& name) {
        for (Object* o : world->find_all_named(name, true))
            if (auto* b = o->get<Button>(); b && o->shown() && b->interactable) return b->click();
        return false;
    }

    // Frames until `s` seconds of unscaled time have passed.
    void seconds(float s) {
        int n = static_cast<int>(s / dt + 0.5f);
        frames(n < 1 ? 1 : n);
    }
};

}  // namespace sp::testing
