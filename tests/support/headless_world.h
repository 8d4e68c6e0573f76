#pragma once
// What benchmarks and whole-game tests play with: a headless world as the game builds it (memory
// store, quiet log) and one frame of it at the game's fixed step.

#include <memory>

#include "app/host.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace sp::testing {

constexpr float kFrame = 1.0f / 60.0f;

inline std::unique_ptr<World> fresh_world() {
    Statics::instance().reset_all();
    log::set_console(false);
    app::Options o;
    o.headless = true;
    o.memory_store = true;
    return app::make_world(o);
}

inline void frame(World& w) {
    w.input().begin_frame();
    w.step(kFrame);
}

}  // namespace sp::testing
