#include "engine/ui/ui_session_commands.h"

#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/session/registry.h"
#include "engine/ui/layout.h"

namespace sp {

namespace {
using session::CommandContext;
using session::ScriptError;

// A finger the interface has not seen before any other the script uses.
constexpr int kScriptFinger = 7;

Object& shown_named(const CommandContext& c) {
    std::string name = session::require_string(c, "name");
    for (Object* o : c.world.find_all_named(name, true))
        if (o->shown()) return *o;
    throw ScriptError("no shown object named \"" + name + "\"");
}

void drag(CommandContext& c) {
    Object& o = shown_named(c);
    const float dx = static_cast<float>(session::require_number(c, "dx", -10000.0, 10000.0));
    const int n = session::require_frames(c, "frames");
    const glm::vec2 from = rect_of(o).center();
    Input& in = c.world.input();
    int k = 0;
    glm::vec2 last = from;
    // Down, n moves, up, then a frame with no finger.
    c.frames(n + 3, [&] {
        std::vector<Touch> touches;
        if (k == 0) touches.push_back({kScriptFinger, from, {0, 0}, TouchPhase::Began});
        else if (k <= n) {
            glm::vec2 at = from + glm::vec2(dx * static_cast<float>(k) / static_cast<float>(n), 0.0f);
            touches.push_back({kScriptFinger, at, at - last, TouchPhase::Moved});
            last = at;
        } else if (k == n + 1) {
            touches.push_back({kScriptFinger, last, {0, 0}, TouchPhase::Ended});
        }
        in.set_touches(std::move(touches));
        ++k;
    });
}

void wheel(CommandContext& c) {
    Object& o = shown_named(c);
    const float notches = static_cast<float>(session::require_number(c, "notches", -1000.0, 1000.0));
    const glm::vec2 at = rect_of(o).center();
    Input& in = c.world.input();
    c.frames(1, [&] {
        in.set_mouse(at, {0, 0});
        in.add_wheel(notches);
    });
}
}  // namespace

void install_ui_session_commands() {
    auto& r = session::Registry::instance();
    r.add_command("drag", {{"name", "dx", "frames"}, drag});
    r.add_command("wheel", {{"name", "notches"}, wheel});
}

}  // namespace sp
