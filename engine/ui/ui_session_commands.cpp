/*
 * Adds the scripted wheel command, which points the mouse at the centre of a named, shown object
 * and turns the wheel there.
 */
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

// Among objects sharing the name, the first shown one wins; when none is shown, ScriptError is
// thrown.
Object& shown_named(const CommandContext& c) {
    std::string name = session::require_string(c, "name");
    for (Object* o : c.world.find_all_named(name, true))
        if (o->shown()) return *o;
    throw ScriptError("no shown object named \"" + name + "\"");
}

void wheel(CommandContext& c) {
    Object& o = shown_named(c);
    const float notches = static_cast<float>(session::require_number(c, "notches", -1000.0, 1000.0));
    const glm::vec2 at = rect_of(o).center();
    Input& in = c.world.input();
    c.frames(1, [&] {
        // Position and notches are set together because UiSystem scrolls what lies under the mouse
        // position.
        in.set_mouse(at, {0, 0});
        in.add_wheel(notches);
    });
}
}  // namespace

void install_ui_session_commands() {
    auto& r = session::Registry::instance();
    r.add_command("wheel", {{"name", "notches"}, wheel});
}

}  // namespace sp
