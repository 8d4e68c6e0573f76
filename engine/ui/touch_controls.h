#pragma once
// The controls of play. On a touch screen: a movement joystick bottom-left, the right half of the
// screen as a look pad, and buttons for fire, jump, crouch, reload, weapon switch and run. On a
// desktop the mouse looks while the cursor is locked and its left button fires; keys and a gamepad
// feed the same state. The shooter framework's input component reads `state()` every frame.
// Presses come from each control's own down event, so a tap shorter than a frame is never lost.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"

namespace sp {

class UiSystem;

struct ControlState {
    float look_x = 0.0f;  // degrees this frame, before sensitivity; positive turns right
    float look_y = 0.0f;  // positive looks up
    glm::vec2 move{0.0f};  // the joystick: x right, y forward, within the unit circle
    bool joystick_held = false;
    bool fire_held = false;
    // True on the first frame of a press only.
    bool fire_pressed = false;
    bool jump_pressed = false;
    bool crouch_pressed = false;
    bool reload_pressed = false;
    bool switch_weapon_pressed = false;
    // The run button is a switch: a tap turns running on, and it stays on until another tap or
    // until the player, having moved forward, stops.
    bool run_on = false;
};

class TouchControls : public Component {
    SP_COMPONENT(TouchControls)
public:
    // Tuning, in reference pixels and degrees.
    // At the default look sensitivity of 4, a drag across the look pad turns about 130 degrees.
    float look_degrees_per_pixel = 0.05f;
    float mouse_degrees_per_pixel = 0.03f;
    float stick_degrees_per_second = 40.0f;
    float joystick_radius = 90.0f;
    float joystick_dead_zone = 0.12f;
    Rect joystick_zone{0.0f, 300.0f, 560.0f, 420.0f};  // a touch starting here moves the player
    Rect look_zone{640.0f, 0.0f, 640.0f, 720.0f};      // a touch starting here looks
    // While playing and the game runs, the desktop cursor is hidden and locked for mouse look.
    bool playing = true;
    // Chosen by the device at run time: a phone's browser plays by touch, a desktop's by mouse.
    bool mouse_look = !platform::touch_first();

    // The widgets build_widgets made; content may move, hide or replace them.
    Ref<Object> joystick;
    Ref<Object> joystick_knob;
    std::vector<Ref<Button>> fire_buttons;
    Ref<Button> jump_button, crouch_button, reload_button, switch_button, run_button;

    // Builds the default on-screen controls as children of this object, which sits under a canvas.
    void build_widgets();

    const ControlState& state() const { return state_; }
    // One frame of input; TouchControlsSystem calls it after the UI has routed pointers.
    void update(World& world, const UiSystem* ui);

    void on_disable() override;

    // Clicks of the buttons (a finger that came up on them). A press and release between two
    // frames is seen only as a click, so it counts as that frame's press.
    void TapFire() { taps_.fire = true; }
    void TapJump() { taps_.jump = true; }
    void TapCrouch() { taps_.crouch = true; }
    void TapReload() { taps_.reload = true; }
    void TapSwitch() { taps_.swap = true; }
    void ToggleRun();
    static void register_operations(OperationTable& t);

private:
    enum class Role { Joystick, Look };
    struct Tracked {
        int id;
        Role role;
        glm::vec2 last;
    };
    struct PointerEvent {
        int id;
        TouchPhase phase;
        glm::vec2 position;
    };
    std::vector<PointerEvent> pointer_events(Input& in);
    void track(const PointerEvent& e, const UiSystem* ui, glm::vec2& look_pixels);
    void set_joystick(glm::vec2 position);
    void release_joystick(Input& in);
    bool held(const Ref<Button>& b) const;

    ControlState state_;
    std::vector<Tracked> tracked_;
    bool writing_axes_ = false;
    bool locked_cursor_ = false;
    bool mouse_was_down_ = false;
    bool writing_jump_ = false;  // the jump button holds the "Jump" axis
    struct Taps {
        bool fire = false, jump = false, crouch = false, reload = false, swap = false;
    };
    void show_run_state();
    Taps taps_;
    bool was_fire_ = false, was_jump_ = false, was_crouch_ = false, was_reload_ = false, was_switch_ = false;
    bool run_on_ = false, ran_forward_ = false;
};

// Runs every shown TouchControls once per frame. Install it after UiSystem, so that pointers a
// widget took are known before the look pad sees them.
class TouchControlsSystem : public WorldSystem {
public:
    void before_frame(World& world) override;
};

// Installs the UI's pointer routing (when missing) and then the touch controls, in that order.
void install_touch_controls(World& world);

}  // namespace sp
