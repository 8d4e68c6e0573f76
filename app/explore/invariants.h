#pragma once
// The game's rules that hold on every road, checked after each step of a walk: what a mission
// that starts holds, that the labels on screen show what the store holds, that no control is
// covered and every screen has a way on, that stored values stay in range, that time only stands
// still where play is paused, and that nothing logged an error. The explorer checks them after
// every step, and a script's {"do":"check"} does the same, so a saved walk fails where it failed.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/layout.h"

namespace sp {
class World;
class Object;
class Component;
}

namespace sp::explore {

// A control a player could press now: shown, interactable, on screen and not covered.
struct Control {
    Object* object;
    Rect rect;  // reference pixels
    enum class Kind { Button, Slider, Field, Scroll } kind;
};

// The controls on screen in draw order: those a tap reaches, and a line for each shown,
// interactable control that a banner or another widget keeps taps from, or that lies off screen.
struct ScreenControls {
    std::vector<Control> pressable;
    std::vector<std::string> covered;
    std::vector<std::string> off_screen;
};
ScreenControls screen_controls(const World& world);

// A screen by the panels that hold its pressable controls (the scene's index and the panels'
// names); a control by its panel and name ("MainMenu/PlayBtn"). A panel is the object just below
// its canvas.
std::string screen_name(const World& world, const ScreenControls& controls);
const Object& panel_of(const Object& o);
std::string control_key(const Object& o);

class Invariants {
public:
    // The first broken rule, as one line that starts with the rule's name; none when all hold.
    std::optional<std::string> check(World& world);
    // The rules by name; a walk may leave some out to look past a fault already known.
    static const std::vector<std::string>& rule_names();
    std::set<std::string> skipped;
    std::uint64_t warnings() const { return warnings_; }
    int missions() const { return missions_; }

private:
    std::optional<std::string> mission_start(World& world);
    std::optional<std::string> way_on(World& world, const ScreenControls& controls);

    Ref<Component> mission_;
    int missions_ = 0;
    std::uint64_t errors_seen_ = 0;
    std::uint64_t warnings_ = 0;
    bool errors_known_ = false;
    double stuck_since_ = -1.0;  // unscaled time the screen last had no way on; -1: it has one
};

// {"do":"check"}: the same rules on the session's world; a broken one ends the script with exit 4.
void install_check_command();

}  // namespace sp::explore
