/*
 * Checks how buttons, sliders, input fields and scroll views bind to operations, lay themselves
 * out and react to pointers. A small component records the calls it receives, so a test drives a
 * widget and then reads the record. Some tests call the widget directly; the pointer tests add the
 * UI system and go through its hit testing, where the rectangles decide which button is meant.
 * Bindings are made by operation name and checked when they are made, so a wrong name throws there
 * and not at the first click.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_world.h"
#include "engine/core/scene.h"

namespace sp {
namespace {

// Records what the widgets call. Only methods entered in register_operations can be bound by name,
// so a new receiver method has to be added there too. The starting last_value of -1 means that no
// slider has reported yet.
struct Menu : Component {
    SP_COMPONENT(Menu)
public:
    std::vector<std::string> clicks;
    float last_value = -1;
    void ButtonClick(const std::string& name) { clicks.push_back(name); }
    void Resume() { clicks.push_back("Resume"); }
    void OnSlide(float v) { last_value = v; }
    static void register_operations(OperationTable& t) {
        SP_OP(t, Menu, ButtonClick);
        SP_OP(t, Menu, Resume);
        SP_OP(t, Menu, OnSlide);
    }
};

struct Ui : ::testing::Test {
    testing::TestWorld w;
    Menu* menu = nullptr;
    Object* canvas = nullptr;
    void SetUp() override {
        menu = &w->create("Menu").add<Menu>();
        canvas = &w->create("Canvas");
        canvas->add<Canvas>();
    }
    // The rectangle is measured from the parent's top left corner, and a null parent means the
    // canvas. Inside a scrolled parent, x and y are therefore positions in the content, not on the
    // screen.
    Button& button(const std::string& name, Rect r, Object* parent = nullptr) {
        Object& o = w->create(name, parent ? parent : canvas);
        o.add<RectLayout>().place(Anchor::TopLeft, r.x, r.y, r.w, r.h);
        o.add<Image>();
        return o.add<Button>();
    }
};

TEST_F(Ui, ButtonsCallNamedOperationsOnlyWhenShownAndInteractable) {
    Button& play = button("PlayBtn", {0, 0, 100, 50});
    // Bound by name, the button passes its own object's name to ButtonClick, which is how one
    // method can serve many buttons. A plain bind, as on the next button, passes nothing.
    play.bind_by_name(*menu);
    Button& resume = button("ResumeBtn", {0, 100, 100, 50});
    resume.bind(*menu, "Resume");
    EXPECT_TRUE(play.click());
    EXPECT_TRUE(resume.click());
    resume.interactable = false;
    EXPECT_FALSE(resume.click());
    play.object().set_active(false);
    EXPECT_FALSE(play.click());
    // Four clicks were made but two were refused, and the refused ones must leave no entry.
    EXPECT_EQ(menu->clicks, (std::vector<std::string>{"PlayBtn", "Resume"}));
}

TEST_F(Ui, AMisspeltOrMismatchedOperationIsRefusedWhenBound) {
    Button& b = button("ResumeBtn", {0, 0, 100, 50});
    auto& s = w->create("Volume").add<Slider>();
    struct Case {
        const char* what;
        std::function<void()> bind;
        const char* operation;
    };
    // Besides the misspelt names, two cases use operations that exist but have the wrong shape:
    // Resume takes no name, and OnSlide needs a number that a button cannot supply.
    const Case cases[] = {
        {"misspelt", [&] { b.bind(*menu, "Resme"); }, "\"Resme\""},
        {"takes no name", [&] { b.bind_by_name(*menu, "Resume"); }, "\"Resume\""},
        {"needs a value", [&] { b.bind(*menu, "OnSlide"); }, "\"OnSlide\""},
        {"slider, misspelt", [&] { s.bind(*menu, "OnSlid"); }, "\"OnSlid\""},
    };
    for (const Case& c : cases) {
        try {
            c.bind();
            // Reached only if the bind did not throw. The failure is recorded without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": bound";
        } catch (const std::invalid_argument& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(c.operation), std::string::npos) << msg;
            EXPECT_NE(msg.find("Menu"), std::string::npos) << "names the target: " << msg;
            EXPECT_TRUE(msg.find("\"ResumeBtn\"") != std::string::npos || msg.find("\"Volume\"") != std::string::npos) << msg;
        }
    }
    // A refused bind must leave the listener lists as they were, or a later click would reach a
    // broken entry.
    EXPECT_TRUE(b.on_click.empty() && s.on_value_changed.empty()) << "nothing half-bound";
    s.bind(*menu, "OnSlide");
    s.set_value(0.5f);
    EXPECT_FLOAT_EQ(menu->last_value, 0.5f);

    // In a scene builder the refusal stops the build, before anyone clicks.
    SceneRegistry::instance().add(96, "MisspeltBinding", [](World& world) {
        auto& target = world.create("PauseMenu").add<Menu>();
        world.create("HomeBtn").add<Button>().bind(target, "Hoem");
    });
    try {
        w->load_scene(96);
        ADD_FAILURE() << "the scene built";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"HomeBtn\": Button binds plain operation \"Hoem\", which Menu on \"PauseMenu\" does not have"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(Ui, PointerReleaseInsideTheTopmostButtonClicksIt) {
    auto& ui = w->add_system(std::make_unique<UiSystem>());
    Button& under = button("Under", {100, 100, 200, 100});
    under.bind_by_name(*menu);
    Button& over = button("Over", {150, 120, 50, 50});
    over.bind_by_name(*menu);
    // The point lies in both rectangles: Under covers x 100 to 300 and Over x 150 to 200. Over was
    // created later and gets the press; the release one pixel away is still inside it, so it
    // counts as a click.
    ui.pointer_down(*w, 1, {160, 130});
    EXPECT_TRUE(ui.claimed(1));
    EXPECT_TRUE(over.pressed);
    ui.pointer_up(*w, 1, {161, 131});
    ui.pointer_down(*w, 2, {110, 110});
    ui.pointer_up(*w, 2, {500, 500});  // released outside: no click
    EXPECT_EQ(menu->clicks, (std::vector<std::string>{"Over"}));
    EXPECT_EQ(ui.hit(*w, {1000, 700}), nullptr);
}

TEST_F(Ui, LayoutAnchorsFollowTheParentRectangle) {
    Object& panel = w->create("Panel", canvas);
    panel.add<RectLayout>().place(Anchor::Center, 0, 0, 400, 200);
    Rect r = rect_of(panel);
    // The panel's centre falls at 640, 360, the middle of a 1280 by 720 canvas: 640 - 200 = 440
    // and 360 - 100 = 260.
    EXPECT_FLOAT_EQ(r.x, 440);
    EXPECT_FLOAT_EQ(r.y, 260);
    Object& corner = w->create("Corner", &panel);
    // With a bottom right anchor the offsets are insets from that corner, so the right edge is at
    // 830 and the bottom edge at 440.
    corner.add<RectLayout>().place(Anchor::BottomRight, 10, 20, 50, 40);
    Rect c = rect_of(corner);
    EXPECT_FLOAT_EQ(c.x + c.w, 440 + 400 - 10);
    EXPECT_FLOAT_EQ(c.y + c.h, 260 + 200 - 20);
}

TEST_F(Ui, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    Object& o = w->create("sensitivitySlider", canvas);
    auto& s = o.add<Slider>();
    s.min_value = 1;
    s.max_value = 10;
    s.on_value_changed.push_back({Ref<Component>(menu), "OnSlide", false});
    s.set_value(42);
    EXPECT_FLOAT_EQ(s.value(), 10);
    EXPECT_FLOAT_EQ(menu->last_value, 10);
    // Put back to -1 so that a repeated notification would show; setting 10 again leaves the value
    // unchanged and must stay silent.
    menu->last_value = -1;
    s.set_value(10);
    EXPECT_FLOAT_EQ(menu->last_value, -1) << "no change, no notification";
    s.whole_numbers = true;
    s.set_value(3.6f);
    EXPECT_FLOAT_EQ(s.value(), 4);
}

TEST_F(Ui, InputFieldCutsToItsLimit) {
    auto& f = w->create("NameField", canvas).add<InputField>();
    f.character_limit = 5;
    f.set_text("Strikepoint");
    EXPECT_EQ(f.text, "Strik");
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST_F(Ui, ScrolledContentMovesForTapsAndItsHiddenPartIsNotTappable) {
    auto& ui = w->add_system(std::make_unique<UiSystem>());
    Object& view = w->create("LevelStrip", canvas);
    view.add<RectLayout>().place(Anchor::TopLeft, 100, 100, 400, 100);
    auto& scroll = view.add<ScrollView>();
    Object& content = w->create("Content", &view);
    content.add<RectLayout>().place(Anchor::TopLeft, 0, 0, 1200, 100);
    scroll.content = &content;
    scroll.content_width = 1200;
    // The button starts at x 1000 in the content, so at 1100 on screen, while the view ends at
    // 500. Full scroll moves the content by its width less the view's, 1200 - 400 = 800, which
    // brings the button to 300.
    Button& far = button("Level9", {1000, 0, 100, 100}, &content);
    far.bind_by_name(*menu);
    ui.pointer_down(*w, 1, {1150, 150});  // where the button would be unscrolled: outside the view
    ui.pointer_up(*w, 1, {1150, 150});
    EXPECT_TRUE(menu->clicks.empty());
    scroll.set_position(1.0f);  // slid 800 px left: the button now sits at x 300..400
    EXPECT_FLOAT_EQ(rect_of(far.object()).x, 300);
    ui.pointer_down(*w, 2, {350, 150});
    ui.pointer_up(*w, 2, {350, 150});
    EXPECT_EQ(menu->clicks, (std::vector<std::string>{"Level9"}));
}

}  // namespace
}  // namespace sp
