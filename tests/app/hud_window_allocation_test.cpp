// The mission's HUD in a real window: once a few frames have been seen, drawing a frame (the 3D
// view and the HUD's text, bars and buttons over it) takes nothing from the heap, with the top
// banner up as a returning player sees it and with the pause panel's wrapped text.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"
#include "tests/support/alloc_counter.h"

namespace sp::testing {
namespace {

TEST(HudWindowAllocations, DrawingTheHudAndThePausePanelAllocatesNothing) {
    if (!counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    SP_START_TEST_DISPLAY(display);
    AdScreenSession s;
    TestWindow window;
    window.show(*s.world);
    ASSERT_TRUE(window.open());
    // The ad screens' road: a death leaves the top banner up over the next play, then a pause.
    for (const AdScreenStep& screen : ad_screen_steps()) {
        if (std::string(screen.name) == "complete") break;
        SCOPED_TRACE(screen.name);
        ASSERT_TRUE(s.run(screen)) << s.err.str();
        if (std::string(screen.name) != "play" && std::string(screen.name) != "pause") continue;
        window.frames(20);  // every text and picture of the screen has been seen once
        WindowHost& host = window.host;
        std::uint64_t drawn = 0;
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(host.pump(*s.world));
            s.world->update(1.0f / 60.0f);
            std::uint64_t before = allocations();
            host.draw(*s.world);
            drawn += allocations() - before;
            s.world->end_frame();
        }
        EXPECT_EQ(drawn, 0u) << "allocations in 30 drawn frames";
    }
}

}  // namespace
}  // namespace sp::testing
