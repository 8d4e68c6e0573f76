/*
 * Draws demo scenes in a real OpenGL window on a test display, feeds it SDL events, and checks the
 * pixels read back, the recorded clicks and the state of components. One display serves the whole
 * suite, while each test gets a new world and window. Pushed input waits in SDL's queue until the
 * next frame pumps it, so a test pushes, runs a frame and only then looks. Rectangles come in
 * layout units and must be scaled to the window before they are clicked.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <fstream>
#include <set>

#include "tests/engine/render/demo_scene.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/window_host.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

// Receives the clicks of a button bound to it with bind_by_name. Registering ButtonClick as an
// operation is what lets the UI call it, and the tests read back which names arrived and in what
// order.
struct Recorder : Component {
    SP_COMPONENT(Recorder)
public:
    std::vector<std::string> clicks;
    void ButtonClick(const std::string& name) { clicks.push_back(name); }
    static void register_operations(OperationTable& t) { SP_OP(t, Recorder, ButtonClick); }
};

using testing::Pixels;

// Near white on all three channels. A glyph edge blended into a darker background can fall below
// 225, so the counts are lower bounds on the text's area.
bool text_white(const std::uint8_t* p) { return p[0] >= 225 && p[1] >= 225 && p[2] >= 225; }

class Window : public ::testing::Test {
protected:
    // The outcome is kept in statics and judged later in SetUp, where each test can skip or fail
    // for itself.
    static void SetUpTestSuite() {
        display_ = new testing::XvfbDisplay;
        if (!display_->start(why_)) missing_ = display_->binary_missing();
    }
    // Deleting the display stops a private server. When DISPLAY was already set no server was
    // started, and the stop does nothing.
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        // Only a missing Xvfb binary skips. With any other reason left in why_ the next line fails
        // the test, so a broken display is not mistaken for an absent one.
        if (missing_) GTEST_SKIP() << why_;
        ASSERT_TRUE(why_.empty()) << why_;
        ASSERT_TRUE(window.open()) << "a window with OpenGL 3.3 must open on the test display";
        // This must come before the first frame, because frames() uses the world pointer that
        // show() stores.
        window.show(*w, w.dt);
    }
    // One frame as the app runs it.
    void frame() { window.frames(); }
    Pixels shot() { return window.read(); }
    // Scales a layout point to window coordinates, the units of SDL mouse events. In a window half
    // the reference width, x = 100 becomes 50.
    glm::vec2 window_point(glm::vec2 reference) const {
        return reference * glm::vec2(host.window_size()) / glm::vec2(kReferenceWidth, kReferenceHeight);
    }
    // SDL copies the event into its queue, so the local may go out of scope before a frame handles
    // it.
    void push_mouse_button(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, hence the division by
    // the reference size. The ids are the same in every call, so a down, its motions and its up
    // belong to one finger.
    void push_finger(Uint32 type, glm::vec2 reference) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = reference.x / kReferenceWidth;
        e.tfinger.y = reference.y / kReferenceHeight;
        e.tfinger.pressure = 1.0f;
        SDL_PushEvent(&e);
    }

    static testing::XvfbDisplay* display_;
    static std::string why_;
    static bool missing_;
    // Declared before the window, so the world is destroyed after it. The reference `host` needs
    // `window` to be initialised first and therefore stays below it.
    testing::TestWorld w;
    testing::TestWindow window;
    WindowHost& host = window.host;
};

testing::XvfbDisplay* Window::display_ = nullptr;
std::string Window::why_;
bool Window::missing_ = false;

TEST_F(Window, DrawsTheThreeDimensionalViewAndTheHudText) {
    build_demo_mission(*w);
    for (int i = 0; i < 3; ++i) frame();
    Pixels p = shot();
    ASSERT_EQ(p.size, host.drawable_size());
    ASSERT_GT(p.size.x, 0);

    // Not blank and not one colour: the view holds many colours.
    std::set<int> colours;
    // Keeps the top five bits of each channel, so tiny shading differences do not count as new
    // colours. For example (200, 100, 50) becomes 25, 12 and 6, packed as 25990.
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) colours.insert((p.rgba[i] >> 3) << 10 | (p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 200u);
    // Sky above, sand below, and solid shapes between.
    Rect sky{380, 150, 160, 60}, ground{440, 500, 400, 60};
    EXPECT_GT(p.count(sky, [](const std::uint8_t* c) { return c[2] > c[0] + 20; }), p.area(sky) * 9 / 10);
    EXPECT_GT(p.count(ground, [](const std::uint8_t* c) { return c[0] > c[2] + 30; }), p.area(ground) * 6 / 10);

    // The clock's rectangle holds text-coloured pixels; the same-sized sky beside it does not.
    Object* clock = w->find("Clock");
    ASSERT_NE(clock, nullptr);
    Rect r = rect_of(*clock);
    Rect beside{r.x - r.w - 20, r.y, r.w, r.h};
    int inside = p.count(r, text_white), outside = p.count(beside, text_white);
    EXPECT_GT(inside, 60);
    EXPECT_LT(inside, p.area(r) / 2);  // glyphs, not a filled box
    EXPECT_LT(outside, 5);

    // The health bar is filled to 72 %: green on the left, dark track on the right.
    Rect bar = rect_of(*w->find("HealthFill"));
    auto green = [](const std::uint8_t* c) { return c[1] > 150 && c[1] > c[0] + 60 && c[1] > c[2] + 40; };
    // The samples end at 60 % and begin at 80 % of the width, clear of the edge at 72 %, and the
    // insets keep them off the bar's border.
    Rect filled{bar.x + 4, bar.y + 3, bar.w * 0.6f, bar.h - 6}, empty{bar.x + bar.w * 0.8f, bar.y + 3, bar.w * 0.18f, bar.h - 6};
    EXPECT_GT(p.count(filled, green), p.area(filled) * 9 / 10);
    EXPECT_EQ(p.count(empty, green), 0);
}

TEST_F(Window, AResizedWindowIsDrawnAtItsNewSizeWithFreshText) {
    build_demo_mission(*w);
    frame();
    host.set_window_size({960, 540});
    // The display server applies a resize in its own time, so this pumps frames until the new size
    // shows, for at most 20 rounds of 10 ms plus drawing time.
    for (int i = 0; i < 20 && host.window_size() != glm::ivec2(960, 540); ++i) {
        SDL_Delay(10);
        frame();
    }
    ASSERT_EQ(host.window_size(), glm::ivec2(960, 540));
    // One more frame after the size is confirmed, so the picture read next was drawn wholly at
    // that size.
    frame();
    Pixels p = shot();
    EXPECT_EQ(p.size, glm::ivec2(960, 540));
    Rect r = rect_of(*w->find("Clock"));
    int inside = p.count(r, text_white);
    EXPECT_GT(inside, 30);
    EXPECT_LT(inside, p.area(r) / 2);
}

TEST_F(Window, AClickAtAButtonsRectangleCallsItsOperationAndShowsItPressed) {
    build_demo_menu(*w);
    Recorder& rec = w->create("Recorder").add<Recorder>();
    Object* play = w->find("PlayBtn");
    ASSERT_NE(play, nullptr);
    play->get<Button>()->bind_by_name(rec);
    Rect r = rect_of(*play);
    frame();
    Rect face{r.x + 20, r.y + 8, 30, r.h - 16};  // the amber face, left of the caption
    glm::vec3 resting = shot().mean(face);

    push_mouse_button(SDL_MOUSEBUTTONDOWN, window_point({10, 10}));  // on no button
    frame();
    push_mouse_button(SDL_MOUSEBUTTONUP, window_point({10, 10}));
    frame();
    EXPECT_TRUE(rec.clicks.empty());

    push_mouse_button(SDL_MOUSEBUTTONDOWN, window_point(r.center()));
    frame();
    EXPECT_TRUE(rec.clicks.empty());  // a click completes on release
    glm::vec3 pressed = shot().mean(face);
    // The channel sums must drop by more than a tenth: a resting sum of 450 needs a pressed sum
    // below 405.
    EXPECT_LT(pressed.r + pressed.g + pressed.b, (resting.r + resting.g + resting.b) * 0.9f);
    push_mouse_button(SDL_MOUSEBUTTONUP, window_point(r.center()));
    frame();
    EXPECT_EQ(rec.clicks, (std::vector<std::string>{"PlayBtn"}));
}

TEST_F(Window, AFocusedFieldTakesTypedTextAndAsksForTheKeyboard) {
    build_demo_menu(*w);
    Object* field_object = w->find("NameField");
    ASSERT_NE(field_object, nullptr);
    InputField& field = *field_object->get<InputField>();
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
    glm::vec2 at = window_point(rect_of(*field_object).center());
    push_mouse_button(SDL_MOUSEBUTTONDOWN, at);
    frame();
    // The release and the typed text go into the queue together and one frame handles them in
    // order, so the field has to accept text in the very frame the tap ends.
    push_mouse_button(SDL_MOUSEBUTTONUP, at);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Ana");
    SDL_PushEvent(&typed);
    frame();
    EXPECT_TRUE(field.focused);
    EXPECT_TRUE(SDL_IsTextInputActive());  // the on-screen keyboard's cue on touch devices
    EXPECT_EQ(field.text, "Ana");
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    frame();
    EXPECT_FALSE(field.focused);
    // Focus is already gone after the previous frame; the host gets this one to switch SDL's text
    // input off.
    frame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(Window, ADragOnTheLookAreaGivesLookDeltas) {
    build_demo_mission(*w);
    TouchControls* controls = w->find_component<TouchControls>();
    ASSERT_NE(controls, nullptr);
    frame();
    push_finger(SDL_FINGERDOWN, {960, 220});
    frame();
    push_finger(SDL_FINGERMOTION, {1000, 200});
    frame();
    // The finger went 40 units right and 20 up, from (960, 220) to (1000, 200). Upward movement
    // counts as positive look_y although y falls.
    EXPECT_NEAR(controls->state().look_x, 40 * controls->look_degrees_per_pixel, 0.05f);
    EXPECT_NEAR(controls->state().look_y, 20 * controls->look_degrees_per_pixel, 0.05f);
    frame();
    EXPECT_EQ(controls->state().look_x, 0.0f);  // a still finger does not turn the view
    push_finger(SDL_FINGERUP, {1000, 200});
    frame();
}

// Fires a muzzle flash in the frames it is told to, as a gun does in its frame.
struct Muzzle : Component {
    SP_COMPONENT(Muzzle)
public:
    bool fire = false;
    void on_frame() override {
        // The exchange reads and clears the request in one step, so setting `fire` once gives one
        // flash.
        if (std::exchange(fire, false)) Effects::of(world()).muzzle_flash(object().position(), 0.35f);
    }
};

// The frame of a shot lights the wall beside the muzzle, by day (with the sun's shadows) and by
// night (with the lamps); the next frame is dark again, and the wall out of the flash's reach
// is never lit by it.
TEST_F(Window, AShotsFlashLightsWhatIsNearItForItsFrame) {
    Object& cam = w->create("Main Camera");
    cam.set_position({0, 1.5f, 0});
    cam.look_at({0, 1.5f, 8});
    cam.add<Camera>().field_of_view = 62.0f;
    Object& sun = w->create("Sun");
    sun.set_euler({50, -35, 0});
    auto& light = sun.add<DirectionalLight>();
    // A weak sun and ambient light keep the wall far from full brightness, leaving room for the
    // flash to raise it measurably.
    light.intensity = 0.05f;
    light.ambient_intensity = 0.15f;
    Object& wall = w->create("Wall");
    wall.set_position({0, 3, 8});
    wall.set_local_scale({24, 6, 0.5f});
    wall.add<MeshRenderer>().set(MeshKind::Box, Color::hex(0x909090));
    Object& lamp = w->create("FarLamp");
    // The wall spans x from -12 to 12, so a lamp at -40 with range 5 cannot reach it. Switching it
    // on changes the lighting setup without brightening the sampled points.
    lamp.set_position({-40, 3, 0});
    lamp.add<PointLight>().range = 5.0f;
    auto& muzzle = w->create("Muzzle").add<Muzzle>();
    muzzle.object().set_position({0, 1.5f, 6.5f});
    Camera& camera = *main_camera(*w);

    // Averages the brightness of the 5 by 5 pixels around a world point, on a scale of 0 to 255.
    // The projected point is in window units and is rescaled, since the drawable can have more
    // pixels than the window.
    auto luma = [&](const Pixels& p, glm::vec3 at) {
        std::optional<glm::vec2> px = camera.world_to_window(at);
        EXPECT_TRUE(px);
        if (!px) return 0.0f;
        glm::vec2 d = *px * glm::vec2(p.size) / glm::vec2(host.window_size());
        float sum = 0.0f;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const std::uint8_t* c = p.at(static_cast<int>(d.x) + dx, static_cast<int>(d.y) + dy);
                sum += 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
            }
        return sum / 25.0f;
    };
    // Both points lie just in front of the wall's face at z = 7.75. From the muzzle at z = 6.5,
    // `beside` is about 2.2 units away and `far` about 9.1.
    const glm::vec3 beside{1.8f, 1.5f, 7.74f}, far{9.0f, 1.5f, 7.74f};
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        lamp.get<PointLight>()->set_enabled(night);
        frame();
        frame();
        Pixels before = shot();
        muzzle.fire = true;
        frame();
        Pixels lit = shot();
        frame();
        Pixels after = shot();
        EXPECT_GT(luma(lit, beside), luma(before, beside) + 25.0f) << "the flash lights the wall beside it";
        EXPECT_NEAR(luma(after, beside), luma(before, beside), 2.0f) << "for its one frame";
        EXPECT_NEAR(luma(lit, far), luma(before, far), 2.0f) << "and not the wall beyond its reach";
    }
}

TEST_F(Window, TheLoopRunsTheAskedFramesAndWritesTheScreenshot) {
    host.close();  // the loop opens its own window
    build_demo_menu(*w);
    std::string path = ::testing::TempDir() + "loop_shot.png";
    // A picture left by an earlier run would otherwise satisfy the signature check below.
    std::remove(path.c_str());
    WindowOptions o;
    o.frames = 4;
    o.screenshot = path;
    o.fixed_frame_seconds = 0.05f;
    EXPECT_EQ(run_window_loop(*w, o), 0);
    EXPECT_EQ(w->time().frame, 4u);
    EXPECT_NEAR(w->time().time, 0.2, 1e-6);
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {0};
    f.read(sig, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    // If no file was written, the zeroed buffer makes this fail.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    // A folder that does not exist makes saving fail, which the loop must report through its
    // return value.
    o.screenshot = ::testing::TempDir() + "no/such/dir/shot.png";
    EXPECT_EQ(run_window_loop(*w, o), 1);
}

}  // namespace
}  // namespace sp
