/*
 * Merges device controls with values fed by code into one state per frame. Fed values wait in the
 * pending fields until Gather takes them, and PlayerInputSystem runs Gather on the active inputs
 * before the frame. Each input makes sure on creation that its world has that system.
 */
#include "framework/player_input.h"

#include "framework/look_control.h"

namespace sp::fw {

LookControl* find_look_control(const World& world) { return world.find_component<LookControl>(); }

void PlayerInput::SetFireHeld(bool held) { pendingFireHeld_ = held ? 1 : 0; }

void PlayerInput::Gather(const Input& in, const ControlState* touch) {
    // Taking a pending value also clears it, so a fed press or look delta lasts exactly one
    // gathered frame.
    lookX = std::exchange(pendingLookX_, 0.0f);
    lookY = std::exchange(pendingLookY_, 0.0f);
    firePress = std::exchange(pendingFirePress_, false);
    reloadPress = std::exchange(pendingReload_, false);
    switchPress = std::exchange(pendingSwitch_, false);
    jumpPress = crouchPress = pronePress = meleePress = runHold = zoomHold = false;
    moveX = moveY = 0.0f;
    if (readDevices) {
        // Without on-screen controls (tests, bare scenes) the keys stand in for them.
        ControlState keys;
        if (!touch) {
            keys.fire_held = in.axis("Fire") > 0.5f;
            // A press is a hold that was absent last time: held readings of no, yes, yes give a
            // press only on the second. It needs deviceFireHeld_ from the previous Gather, which
            // is why that is updated last.
            keys.fire_pressed = keys.fire_held && !deviceFireHeld_;
            keys.jump_pressed = in.key_pressed("Space");
            keys.crouch_pressed = in.key_pressed("C");
            keys.reload_pressed = in.key_pressed("R");
            keys.switch_weapon_pressed = in.key_pressed("Q");
            touch = &keys;
        }
        lookX += touch->look_x;
        lookY += touch->look_y;
        moveX = in.axis("Horizontal");
        moveY = in.axis("Vertical");
        firePress = firePress || touch->fire_pressed;
        jumpPress = touch->jump_pressed;
        crouchPress = touch->crouch_pressed;
        reloadPress = reloadPress || touch->reload_pressed;
        switchPress = switchPress || touch->switch_weapon_pressed;
        pronePress = in.key_pressed("Z");
        runHold = touch->run_on || in.key("Left Shift") || in.key("Right Shift") || in.button("Run");
        meleePress = in.key_pressed("V") || in.button("Melee");
        zoomHold = in.key("X") || in.button("Zoom");
        // Only a change of the controls touches the flag, so a value set by autofire survives.
        if (touch->fire_held != deviceFireHeld_) fireHold = touch->fire_held;
        deviceFireHeld_ = touch->fire_held;
    }
    // Runs after the devices, so a fed hold or release wins this frame. fedFireHeld_ keeps the
    // value until another is fed, while -1 leaves both flags alone.
    if (pendingFireHeld_ >= 0) fireHold = fedFireHeld_ = pendingFireHeld_ == 1;
    pendingFireHeld_ = -1;
}

void PlayerInput::on_create() { PlayerInputSystem::ensure(world()); }

void PlayerInputSystem::before_frame(World& world) {
    const ControlState* touch = nullptr;
    world.for_each_component<TouchControls>([&](TouchControls& tc) {
        // With several active layers, the last one visited is used.
        if (tc.active_and_enabled()) touch = &tc.state();
    });
    // Gathering may not add components, so the registry is walked as it stands.
    world.for_each_component<PlayerInput>([&](PlayerInput& p) {
        if (p.active_and_enabled()) p.Gather(world.input(), touch);
    });
}

void PlayerInputSystem::ensure(World& world) {
    if (!world.system<PlayerInputSystem>()) world.add_system(std::make_unique<PlayerInputSystem>());
}

}  // namespace sp::fw
