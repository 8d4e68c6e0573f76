// How often a window draws a screen on which nothing changes: the main menu left alone, a paused
// game, and what wakes either (a tap, a changed text, a moving object, a panel shown).

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/layout.h"
#include "engine/ui/still_screen.h"
#include "engine/ui/widgets.h"
#include "tests/frontend/menu_world.h"

namespace sp::testing {
namespace {

// Steps `w` for `seconds` at 60 frames a second as the window loop does, `tap` touching the
// frames it says; returns how many of them were drawn.
template <class Tap>
int drawn_frames(World& w, StillScreen& still, double& now, double seconds, Tap tap) {
    int drawn = 0;
    for (int i = 0, n = static_cast<int>(seconds * 60.0); i < n; ++i) {
        w.input().begin_frame();
        const bool input = tap(i);
        w.step(1.0f / 60.0f);
        drawn += still.should_draw(still.facts(w, now, input));
        now += 1.0 / 60.0;
    }
    return drawn;
}
int drawn_frames(World& w, StillScreen& still, double& now, double seconds) {
    return drawn_frames(w, still, now, seconds, [](int) { return false; });
}

TEST(StillScreen, TheMainMenuLeftAloneIsDrawnEveryTwoSecondsAndATapRedrawsAtOnce) {
    MenuWorld m;
    StillScreen still;
    double now = 100.0;
    // Whatever the menu does as it opens settles within a second.
    drawn_frames(*m, still, now, 1.0);
    EXPECT_LE(drawn_frames(*m, still, now, 10.0), 6) << "10 s of a menu nobody touches";
    // A tap is drawn on its frame and for the quarter second after it (a press and its release).
    const int after_tap = drawn_frames(*m, still, now, 1.0, [](int i) { return i == 0; });
    EXPECT_GE(after_tap, 15);
    EXPECT_LE(after_tap, 17);
}

struct StillFixture : ::testing::Test {
    TestWorld w;
    Label* label = nullptr;
    Object* prop = nullptr;
    Object* panel = nullptr;
    StillScreen still;
    double now = 10.0;
    void SetUp() override {
        Object& canvas = w->create("Canvas");
        canvas.add<Canvas>();
        Object& text = w->create("Text", &canvas);
        text.add<RectLayout>().place(Anchor::TopLeft, 10, 10, 200, 40);
        label = &text.add<Label>();
        label->text = "COINS 10";
        panel = &w->create("Panel", &canvas);
        panel->add<Image>();
        panel->set_active(false);
        prop = &w->create("Prop");
        drawn_frames(*w, still, now, 1.0);
    }
};

TEST_F(StillFixture, EachKindOfChangeIsDrawnOnItsFrameAndOnlyThen) {
    struct Case {
        const char* what;
        std::function<void(StillFixture&)> change;
    } cases[] = {
        {"a label's text", [](StillFixture& f) { f.label->text = "COINS 20"; }},
        {"a label's colour", [](StillFixture& f) { f.label->color = Color::hex(0xff0000); }},
        {"a panel shown", [](StillFixture& f) { f.panel->set_active(true); }},
        {"an object moved", [](StillFixture& f) { f.prop->set_position(f.prop->position() + glm::vec3(1, 0, 0)); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Just after the two-second redraw, then well into the still stretch that follows.
        for (int i = 0; i < 200 && !still.should_draw(still.facts(*w, now, false)); ++i) now += 1.0 / 60.0;
        now += 1.0 / 60.0;
        EXPECT_EQ(drawn_frames(*w, still, now, 1.5), 0);
        c.change(*this);
        EXPECT_TRUE(still.should_draw(still.facts(*w, now, false)));
        now += 1.0 / 60.0;
        EXPECT_FALSE(still.should_draw(still.facts(*w, now, false))) << "drawn again with nothing changed";
        now += 1.0 / 60.0;
    }
}

TEST_F(StillFixture, APausedGameIgnoresItsMovingObjectsButNotItsPanels) {
    w->time().scale = 0.0f;
    EXPECT_EQ(drawn_frames(*w, still, now, 0.1), 1) << "pausing is drawn";
    int drawn = 0;
    for (int i = 0; i < 600; ++i, now += 1.0 / 60.0) {
        // Something the pause does not stop (an unscaled animation) keeps moving.
        prop->set_position(prop->position() + glm::vec3(0.01f, 0, 0));
        w->step(1.0f / 60.0f);
        drawn += still.should_draw(still.facts(*w, now, false));
    }
    EXPECT_GE(drawn, 4);
    EXPECT_LE(drawn, 6) << "10 s paused";
    panel->set_active(true);
    EXPECT_TRUE(still.should_draw(still.facts(*w, now, false))) << "the pause panel's change";
    w->time().scale = 1.0f;
    now += 1.0 / 60.0;
    EXPECT_TRUE(still.should_draw(still.facts(*w, now, false))) << "resuming is drawn";
}

TEST_F(StillFixture, ARunningSceneWithAMovingObjectIsDrawnEveryFrame) {
    int drawn = 0;
    for (int i = 0; i < 120; ++i, now += 1.0 / 60.0) {
        prop->set_position(prop->position() + glm::vec3(0.01f, 0, 0));
        w->step(1.0f / 60.0f);
        drawn += still.should_draw(still.facts(*w, now, false));
    }
    EXPECT_EQ(drawn, 120);
}

}  // namespace
}  // namespace sp::testing
