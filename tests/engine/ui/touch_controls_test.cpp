/*
 * Runs the touch controls through whole world steps and checks what comes out: movement axes and
 * cursor flags in the input, look, hold and press values in ControlState. Tests feed touches
 * through frame(), or call begin_frame, the input setters and step themselves when they need mouse
 * input or a tap inside one frame. A touch id ties a finger's frames together into one drag.
 * Screen y grows downwards, yet up counts as positive for both moving and looking.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

struct Controls : ::testing::Test {
    testing::TestWorld w;
    TouchControls* tc = nullptr;

    void SetUp() override {
        w->add_system(std::make_unique<UiSystem>());
        w->add_system(std::make_unique<TouchControlsSystem>());
        Object& hud = w->create("Hud");
        hud.add<Canvas>();
        tc = &hud.add<TouchControls>();
        tc->mouse_look = false;  // touch-screen behaviour unless a test turns it on
        tc->build_widgets();
        frame({});
    }
    // One host frame: the touches of this frame, then the world's step.
    void frame(std::vector<Touch> touches) {
        w->input().begin_frame();
        w->input().set_touches(std::move(touches));
        w->step(w.dt);
    }
    // The third member stays zero, so a drag shows only as the change of position between two
    // frames with the same id.
    static Touch touch(int id, TouchPhase phase, glm::vec2 at) { return Touch{id, at, {0, 0}, phase}; }
    glm::vec2 centre_of(const Ref<Button>& b) { return rect_of(b->object()).center(); }
    const ControlState& s() { return tc->state(); }
};

TEST_F(Controls, JoystickWritesTheMovementAxesUntilReleased) {
    glm::vec2 c = rect_of(*tc->joystick.get()).center();
    frame({touch(1, TouchPhase::Began, c + glm::vec2(4, 0))});
    EXPECT_TRUE(s().joystick_held);
    EXPECT_EQ(s().move, glm::vec2(0.0f));  // inside the dead zone
    struct Case { glm::vec2 offset; float h, v; };
    // Deflection is the offset over the 90-pixel radius, capped at 1, then rescaled so that the
    // edge of the dead zone gives 0 and the rim gives 1: 45 pixels is 0.5, and 0.38 / 0.88 is
    // about 0.43.
    const Case cases[] = {
        {{200, 0}, 1.0f, 0.0f},          // past the rim: full right
        {{0, -45}, 0.0f, (0.5f - 0.12f) / 0.88f},  // half-way up: forward, dead zone taken off
        {{-90, 0}, -1.0f, 0.0f},
    };
    for (const auto& k : cases) {
        frame({touch(1, TouchPhase::Moved, c + k.offset)});
        EXPECT_NEAR(w->input().axis("Horizontal"), k.h, 1e-4f);
        EXPECT_NEAR(w->input().axis("Vertical"), k.v, 1e-4f);
    }
    Rect knob = rect_of(*tc->joystick_knob.get());
    EXPECT_NEAR(knob.center().x, c.x - tc->joystick_radius, 0.01f);  // the knob follows the thumb
    // The finger lifts while still at the rim, so the release itself has to zero the axis,
    // whatever the thumb's last position.
    frame({touch(1, TouchPhase::Ended, c + glm::vec2(-90, 0))});
    EXPECT_FALSE(s().joystick_held);
    EXPECT_EQ(w->input().axis("Horizontal"), 0.0f);
    EXPECT_NEAR(rect_of(*tc->joystick_knob.get()).center().x, c.x, 0.01f);
}

TEST_F(Controls, DragsOnTheLookPadBecomeDegreesForThatFrameOnly) {
    frame({touch(3, TouchPhase::Began, {900, 300})});
    EXPECT_EQ(s().look_x, 0.0f);
    // x rises by 10 and y falls by 10; the y change is negated, hence two positive angles.
    frame({touch(3, TouchPhase::Moved, {910, 290})});
    EXPECT_NEAR(s().look_x, 10 * tc->look_degrees_per_pixel, 1e-5f);  // right turns right
    EXPECT_NEAR(s().look_y, 10 * tc->look_degrees_per_pixel, 1e-5f);  // up looks up
    frame({touch(3, TouchPhase::Stationary, {910, 290})});
    EXPECT_EQ(s().look_x, 0.0f);
    EXPECT_EQ(s().look_y, 0.0f);
    // The lifting frame still carries 5 pixels of travel, from 910 to 905, and that last bit
    // counts before the touch is dropped.
    frame({touch(3, TouchPhase::Ended, {905, 290})});
    EXPECT_NEAR(s().look_x, -5 * tc->look_degrees_per_pixel, 1e-5f);
    frame({});
    EXPECT_EQ(s().look_x, 0.0f);
    // A touch that starts on the left, outside the stick's zone, neither looks nor moves.
    frame({touch(4, TouchPhase::Began, {300, 100})});
    // What a finger controls is settled where it lands; these 400 pixels would be a big turn if
    // its position were judged anew each frame.
    frame({touch(4, TouchPhase::Moved, {700, 100})});
    EXPECT_EQ(s().look_x, 0.0f);
    EXPECT_FALSE(s().joystick_held);
}

TEST_F(Controls, StickAndLookPadWorkWithTwoThumbsAtOnce) {
    glm::vec2 c = rect_of(*tc->joystick.get()).center();
    frame({touch(1, TouchPhase::Began, c), touch(2, TouchPhase::Began, {1000, 200})});
    frame({touch(1, TouchPhase::Moved, c + glm::vec2(0, -90)), touch(2, TouchPhase::Moved, {1020, 200})});
    EXPECT_NEAR(w->input().axis("Vertical"), 1.0f, 1e-4f);
    EXPECT_NEAR(s().look_x, 20 * tc->look_degrees_per_pixel, 1e-5f);
    EXPECT_EQ(s().look_y, 0.0f);
}

TEST_F(Controls, ButtonsHoldFireAndPressOthersOnceWithoutLooking) {
    glm::vec2 fire = centre_of(tc->fire_buttons[0]);
    // fire_held is a level that lasts as long as the finger does, fire_pressed an edge for the
    // landing frame alone, so both are true here and only the first in the next frame.
    frame({touch(5, TouchPhase::Began, fire)});
    EXPECT_TRUE(s().fire_held);
    EXPECT_TRUE(s().fire_pressed);
    frame({touch(5, TouchPhase::Moved, fire + glm::vec2(20, -10))});
    EXPECT_TRUE(s().fire_held);
    EXPECT_FALSE(s().fire_pressed);
    EXPECT_EQ(s().look_x, 0.0f);  // the button owns that finger
    frame({touch(5, TouchPhase::Ended, fire)});
    EXPECT_FALSE(s().fire_held);

    struct Case { Ref<Button> button; bool ControlState::*flag; };
    const Case cases[] = {{tc->jump_button, &ControlState::jump_pressed},
                          {tc->crouch_button, &ControlState::crouch_pressed},
                          {tc->reload_button, &ControlState::reload_pressed},
                          {tc->switch_button, &ControlState::switch_weapon_pressed}};
    for (const auto& k : cases) {
        glm::vec2 at = centre_of(k.button);
        frame({touch(6, TouchPhase::Began, at)});
        EXPECT_TRUE(s().*k.flag) << k.button->name();
        frame({touch(6, TouchPhase::Stationary, at)});
        EXPECT_FALSE(s().*k.flag) << k.button->name();
        frame({touch(6, TouchPhase::Ended, at)});
    }
    // Keys feed the same presses.
    w->input().key_down("R");
    // R went down before begin_frame and is still held, so its press has to outlast the start of
    // the frame.
    frame({});
    EXPECT_TRUE(s().reload_pressed);
    w->input().key_up("R");
}

// By the time the world steps nothing is held any more, so a check of the current key or finger
// state would miss the tap; the press has to be remembered until the step and then used up.
TEST_F(Controls, APressAndReleaseBetweenTwoFramesIsStillAPress) {
    struct Case { const char* key; const char* pad; Ref<Button> button; bool ControlState::*flag; };
    const Case cases[] = {{"Space", "Jump", tc->jump_button, &ControlState::jump_pressed},
                          {"C", "Crouch", tc->crouch_button, &ControlState::crouch_pressed},
                          {"R", "Reload", tc->reload_button, &ControlState::reload_pressed},
                          {"Q", "SwitchWeapon", tc->switch_button, &ControlState::switch_weapon_pressed}};
    UiSystem* ui = w->system<UiSystem>();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        const std::function<void()> taps[] = {
            [&] { w->input().key_down(k.key), w->input().key_up(k.key); },
            [&] { w->input().press_button(k.pad); },  // a gamepad button's down event
            [&] {  // a finger on the on-screen button, down and up again
                ui->pointer_down(*w, 9, centre_of(k.button));
                ui->pointer_up(*w, 9, centre_of(k.button));
            },
        };
        for (const auto& tap : taps) {
            w->input().begin_frame();
            tap();
            w->step(w.dt);
            EXPECT_TRUE(s().*k.flag);
            frame({});
            EXPECT_FALSE(s().*k.flag) << "once";
        }
    }
}

TEST_F(Controls, DesktopMouseLooksAndFiresWhileTheCursorIsLocked) {
    tc->mouse_look = true;
    frame({});
    EXPECT_TRUE(w->input().cursor_locked);
    EXPECT_FALSE(w->input().cursor_visible);
    w->input().begin_frame();
    // While the cursor is locked the look comes from the second argument, the motion of 20 and
    // -10; the far-off position must not count.
    w->input().set_mouse({-1e5f, -1e5f}, {20, -10});
    w->input().mouse_button(0, true);
    w->step(w.dt);
    EXPECT_NEAR(s().look_x, 20 * tc->mouse_degrees_per_pixel, 1e-5f);
    EXPECT_NEAR(s().look_y, 10 * tc->mouse_degrees_per_pixel, 1e-5f);
    EXPECT_TRUE(s().fire_held);
    EXPECT_TRUE(s().fire_pressed);
    w->input().mouse_button(0, false);
    // Paused: the cursor comes back for the menus.
    w->time().scale = 0.0f;
    // mouse_look is still on, so it is the zero time scale that lets go of the cursor.
    frame({});
    EXPECT_FALSE(w->input().cursor_locked);
    EXPECT_TRUE(w->input().cursor_visible);
    EXPECT_FALSE(s().fire_held);
}

TEST_F(Controls, WithAFreeCursorTheMouseDragsLikeAFinger) {
    // The motion is passed as zero throughout, so a turn can only come from the difference between
    // positions while the button is down.
    auto mouse = [&](glm::vec2 at, bool down) {
        w->input().begin_frame();
        w->input().set_touches({});
        w->input().set_mouse(at, {0, 0});
        w->input().mouse_button(0, down);
        w->step(w.dt);
    };
    mouse({1000, 200}, true);
    mouse({1030, 180}, true);
    EXPECT_NEAR(s().look_x, 30 * tc->look_degrees_per_pixel, 1e-5f);
    EXPECT_NEAR(s().look_y, 20 * tc->look_degrees_per_pixel, 1e-5f);
    EXPECT_FALSE(s().fire_held);  // only a locked cursor fires with the button
    mouse({1030, 180}, false);
    mouse({1060, 180}, false);
    EXPECT_EQ(s().look_x, 0.0f);
}

TEST_F(Controls, LockingTheCursorMidDragDoesNotSwingTheView) {
    w->input().begin_frame();
    w->input().set_mouse({1000, 200}, {0, 0});
    w->input().mouse_button(0, true);
    w->step(w.dt);
    tc->mouse_look = true;  // play resumes: the cursor locks and the host parks the pointer far away
    w->input().begin_frame();
    // The button is not released, so the drag begun at x 1000 would otherwise carry on to -100000,
    // a jump of 101000 pixels in one frame.
    w->input().set_mouse({-1e5f, -1e5f}, {0, 0});
    w->step(w.dt);
    EXPECT_TRUE(w->input().cursor_locked);
    EXPECT_EQ(s().look_x, 0.0f);
    EXPECT_EQ(s().look_y, 0.0f);
}

TEST_F(Controls, HidingTheControlsReleasesTheStickAndTheCursor) {
    tc->mouse_look = true;
    glm::vec2 c = rect_of(*tc->joystick.get()).center();
    frame({touch(1, TouchPhase::Began, c + glm::vec2(90, 0))});
    ASSERT_NEAR(w->input().axis("Horizontal"), 1.0f, 1e-4f);
    ASSERT_TRUE(w->input().cursor_locked);
    // In the next frame the stick's finger is gone without an Ended touch and the object holding
    // the controls is inactive; the axis still has to return to zero, or the player would keep
    // walking.
    tc->object().set_active(false);
    frame({});
    EXPECT_EQ(w->input().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(w->input().cursor_locked);
    EXPECT_TRUE(w->input().cursor_visible);
    EXPECT_FALSE(tc->state().joystick_held);
}

}  // namespace
}  // namespace sp
