#pragma once
// The player's controls for one frame: joystick axes, look deltas, fire, reload, switch, jump,
// crouch, prone, run, melee. Filled before every frame's components run from the touch-controls
// layer (which also reads mouse, keys and gamepad) or, in a scene without it, from the keys;
// scripts may feed look deltas and presses too.

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/touch_controls.h"

namespace sp::fw {

class PlayerInput : public Component {
    SP_COMPONENT(PlayerInput)
public:
    // Per-frame look deltas in degrees, before sensitivity.
    float lookX = 0.0f;
    float lookY = 0.0f;
    // Joystick axes, -1..1: x to the right, y forward.
    float moveX = 0.0f;
    float moveY = 0.0f;
    // The fire-hold flag: set while a fire control is held (or by autofire); it keeps its value
    // until a fire control is pressed or released, so game code may drive it.
    bool fireHold = false;
    bool firePress = false;    // a fire control went down this frame
    bool reloadPress = false;
    bool switchPress = false;  // next weapon
    bool jumpPress = false;
    bool crouchPress = false;  // toggles crouching
    bool pronePress = false;   // toggles prone
    bool runHold = false;
    bool meleePress = false;
    bool zoomHold = false;     // aiming down the sights

    // Reading the devices: off for players driven only by code (tests, bots).
    bool readDevices = true;

    // Adds look deltas to the next frame (summed with the devices' own).
    void FeedLook(float x, float y) { pendingLookX_ += x; pendingLookY_ += y; }
    // Presses and holds for the next frame, as a touch control or a script would give them.
    void PressFire() { pendingFirePress_ = true; }
    void SetFireHeld(bool held);
    void PressReload() { pendingReload_ = true; }
    void PressSwitch() { pendingSwitch_ = true; }

    // Whether a fire control is held (a finger, the mouse, a trigger, or a fed hold), whatever
    // game code has since done to `fireHold`: autofire adds to a held control, never cancels it.
    bool fireControlHeld() const { return deviceFireHeld_ || fedFireHeld_; }

    // Turns the devices and whatever was fed into this frame's values. Run by the input system
    // before each frame; exposed for tests.
    void Gather(const Input& in, const ControlState* touch);

    void on_create() override;

private:
    float pendingLookX_ = 0.0f, pendingLookY_ = 0.0f;
    bool pendingFirePress_ = false, pendingReload_ = false, pendingSwitch_ = false;
    int pendingFireHeld_ = -1;  // -1: no change fed
    bool deviceFireHeld_ = false;
    bool fedFireHeld_ = false;
};

// Fills every player input before the frame's components run, so all of them read one state.
class PlayerInputSystem : public WorldSystem {
public:
    void before_frame(World& world) override;
    static void ensure(World& world);
};

}  // namespace sp::fw
