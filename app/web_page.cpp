#include "app/web_page.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "app/session/snapshot.h"
#include "engine/core/world.h"

namespace {
sp::World* page_world = nullptr;
std::string last_snapshot;
}  // namespace

// Like a scripted session's snapshot, it takes the log lines kept since the previous one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* strikepoint_snapshot() {
    last_snapshot = page_world ? sp::session::snapshot(*page_world).dump() : std::string("null");
    return last_snapshot.c_str();
}

namespace sp::app {
void expose_to_page(World& world) { page_world = &world; }
}  // namespace sp::app

#else

namespace sp::app {
void expose_to_page(World&) {}
}  // namespace sp::app

#endif
