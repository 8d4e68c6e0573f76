/*
 * Feeds SDL events through the input translator and checks the key, touch, mouse, text and gamepad
 * state that comes out. Each frame opens with begin_frame, hands its events to handle in order and
 * closes with end_frame, and the frame's results are read after that close. One translator and one
 * input state last for a whole test, so a frame also sees what earlier frames left held. Most
 * tests build their events by hand; the gamepad test sets a virtual joystick instead and lets SDL
 * produce the events.
 */
#include <gtest/gtest.h>

#include "engine/render/sdl_input.h"

namespace sp {
namespace {

// SDL events are plain structs: the translation is checked without a display.
struct SdlEvents : ::testing::Test {
    SdlInput sdl;
    Input in;
    void SetUp() override { sdl.set_window_size({640, 360}); }  // half the reference size

    // An empty list is still a full frame: it is how the tests let time pass, so that touches go
    // stationary or disappear and presses stop being new.
    void frame(std::initializer_list<SDL_Event> events) {
        sdl.begin_frame(in);
        for (const auto& e : events) sdl.handle(e, in);
        sdl.end_frame(in);
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, whereas the mouse helpers below
    // take window pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
};

TEST_F(SdlEvents, KeysArriveByNameAndTheBackKeyIsEscape) {
    struct Case { SDL_Keycode key; const char* name; };
    const Case cases[] = {{SDLK_AC_BACK, "Escape"}, {SDLK_ESCAPE, "Escape"}, {SDLK_w, "W"}, {SDLK_SPACE, "Space"},
                          {SDLK_UP, "Up"}, {SDLK_RETURN, "Return"}, {SDLK_BACKSPACE, "Backspace"}};
    // Checks the name table directly, with no frame involved; the Android back key and Escape must
    // share one name.
    for (const auto& c : cases) EXPECT_EQ(key_name(c.key), c.name);
    frame({key(SDL_KEYDOWN, SDLK_w), key(SDL_KEYDOWN, SDLK_SPACE)});
    EXPECT_TRUE(in.key_pressed("W"));
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_TRUE(in.button("Jump"));
    frame({key(SDL_KEYDOWN, SDLK_w, true)});  // auto-repeat is not a new press
    EXPECT_FALSE(in.key_pressed("W"));
    // No key-up has been sent since the first frame, so W is still held even though the repeat was
    // not a press.
    EXPECT_TRUE(in.key("W"));
    // Losing focus is the only event in this frame; W must be let go without a key-up of its own.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    frame({lost});  // alt-tab must not leave the player walking
    EXPECT_FALSE(in.key("W"));
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

TEST_F(SdlEvents, TouchesCarryTheirPhasesInReferencePixels) {
    frame({finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    // Half of the 1280 by 720 reference size, not of the 640 by 360 window.
    EXPECT_EQ(in.touches()[0].position, glm::vec2(640, 360));
    // Kept to compare later: the id need not equal SDL's finger id 77, but it must stay the same
    // for the life of the touch.
    int id = in.touches()[0].id;
    frame({finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f)});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    // The finger moved 0.25 of the width, and 0.25 * 1280 = 320.
    EXPECT_EQ(in.touches()[0].delta, glm::vec2(320, 0));
    EXPECT_EQ(in.touches()[0].id, id);
    frame({});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    frame({finger(SDL_FINGERUP, 77, 0.75f, 0.5f)});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    // An ended touch stays listed for the one frame that reports its end, and is gone in the next.
    frame({});
    EXPECT_TRUE(in.touches().empty());
}

TEST_F(SdlEvents, AQuickTapIsSeenBeganThenEnded) {
    // Both events fall in one frame, so the end is held back a frame; otherwise code that looks
    // once per frame would never see the touch begin.
    frame({finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), finger(SDL_FINGERUP, 5, 0.1f, 0.1f)});
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    frame({});
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    // A click inside one frame likewise stays held for that frame.
    frame({button(SDL_MOUSEBUTTONDOWN, 100, 50), button(SDL_MOUSEBUTTONUP, 100, 50)});
    EXPECT_TRUE(in.mouse_held(0));
    // Window pixels are doubled to reach reference pixels: (100, 50) becomes (200, 100).
    EXPECT_EQ(in.mouse_position(), glm::vec2(200, 100));
    frame({});
    EXPECT_FALSE(in.mouse_held(0));
}

TEST_F(SdlEvents, TwoFingersGetTheirOwnIdsAndLosingFocusCancelsThem) {
    frame({finger(SDL_FINGERDOWN, 1, 0.2f, 0.8f), finger(SDL_FINGERDOWN, 2, 0.8f, 0.3f)});
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_NE(in.touches()[0].id, in.touches()[1].id);
    SDL_Event bg{};
    // Neither finger sends an up event; going to the background must end both touches, as
    // Cancelled rather than Ended.
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    frame({bg});
    for (const auto& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::Cancelled);
    frame({});
    EXPECT_TRUE(in.touches().empty());
}

TEST_F(SdlEvents, MouseMotionIsScaledAndALockedPointerIsNowhere) {
    frame({motion(320, 180, 10, -5)});
    EXPECT_EQ(in.mouse_position(), glm::vec2(640, 360));
    EXPECT_EQ(in.mouse_delta(), glm::vec2(20, -10));
    // Locking hides the position but not the movement: the delta still arrives, scaled from 3 to
    // 6.
    in.cursor_locked = true;
    frame({motion(320, 180, 3, 0)});
    EXPECT_EQ(in.mouse_delta(), glm::vec2(6, 0));
    EXPECT_LT(in.mouse_position().x, -1000.0f);  // no widget under a locked cursor
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL carries typed text as UTF-8 in a fixed array, so the copy is bounded by its size, and
    // the two-byte letter shows that text passes through whole.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Zoë");
    frame({typed});
    EXPECT_EQ(in.text(), "Zoë");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(sdl.quit_requested());
    frame({quit});
    EXPECT_TRUE(sdl.quit_requested());
}

// A virtual controller needs SDL's controller layer, not a display.
TEST_F(SdlEvents, AGamepadDrivesTheMovementLookAndActionAxes) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version field does not match, so it must be set before
    // attaching.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs its own open handle to set axes and buttons; the translator gets the device
    // through events.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    auto pump = [&] {
        sdl.begin_frame(in);
        // Moves the values set on the virtual stick into SDL's event queue, so it must run before
        // the polling loop.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.handle(e, in);
        sdl.end_frame(in);
    };
    pump();  // the controller arrives
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's stick axis is negative when pushed away, so the sign is flipped to give Vertical +1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: forward
    // About 0.09 of full travel, which must read as exactly 0 rather than a small drift.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 3000);    // inside the dead zone
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_NEAR(in.axis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(in.axis("Vertical"), 1.0f, 1e-3f);
    EXPECT_EQ(in.axis("LookX"), 0.0f);
    EXPECT_TRUE(in.button("Fire"));
    EXPECT_TRUE(in.button("Jump"));
    // A button pressed and let go before the frame ends is still that frame's press.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    // This update queues the press. Without it the release below would overwrite the button before
    // SDL had noticed any change; the update in pump then queues the release, so both land in one
    // frame.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
    pump();
    EXPECT_TRUE(in.button_pressed("Crouch"));
    // Unlike the quick mouse click, which stays held for its frame, a button let go within the
    // frame shows only as pressed.
    EXPECT_FALSE(in.button("Crouch"));
    pump();
    EXPECT_FALSE(in.button_pressed("Crouch"));
    // The left stick and button A are still pushed here, so the checks after unplugging prove that
    // removal itself clears them.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pump();  // unplugged: nothing stays pushed
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_FALSE(in.button("Jump"));
    // The translator's controllers are closed while the subsystem is still running, before the
    // test shuts down what it started.
    sdl.close_controllers();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace sp
