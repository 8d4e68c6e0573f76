#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/frontend/startup_world.h"

namespace sp::testing {
namespace {

// The consent question, the profile panel and the asset-loading screen drawn in a real window.
// The pictures are also written into the folder STRIKEPOINT_STARTUP_SHOTS names (the README's).
TEST(StartupWindow, ConsentProfileAndLoadingAreDrawn) {
    SP_START_TEST_DISPLAY(display);
    TestWindow window;
    ASSERT_TRUE(window.open()) << "a window with OpenGL 3.3 must open on the test display";
    StartupWorld s({}, false);
    window.show(*s, s.dt);
    s->load_scene(0);
    auto frames = [&](int n) { window.frames(n); };
    // Share of the object's rectangle drawn in a colour the test names.
    auto share_in = [&](const std::string& name, auto match) { return window.read().share(rect_of(s.get(name)), match); };
    auto amber = [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 140 && c[2] < 80; };
    auto not_dark = [](const std::uint8_t* c) { return c[0] + c[1] + c[2] > 150; };
    const char* dir = std::getenv("STRIKEPOINT_STARTUP_SHOTS");
    auto shot = [&](const char* file) {
        EXPECT_TRUE(window.host.save_screenshot(::testing::TempDir() + "/" + file));
        if (dir && *dir) {
            EXPECT_TRUE(window.host.save_screenshot(std::string(dir) + "/" + file));
        }
    };

    frames(3);
    EXPECT_GT(share_in("AcceptBtn", amber), 0.5f) << "accepting is the primary button";
    shot("startup_consent.png");

    ASSERT_TRUE(s.press("AcceptBtn"));
    s.press("RightBtn");
    s.press("RightBtn");
    s.press("FlagBtn5");
    s.get("nameField").get<InputField>()->set_text("Rook");
    frames(3);
    EXPECT_GT(share_in("imgs_profile2", not_dark), 0.3f) << "the picture is drawn";
    EXPECT_GT(share_in("FlagMark5", amber), 0.05f) << "the chosen flag is framed";
    shot("startup_profile.png");

    ASSERT_TRUE(s.press("ConfirmBtn"));
    frames(200);
    EXPECT_GT(share_in("loadingBar", amber), 0.1f) << "the bar has filled part of the way";
    EXPECT_GT(share_in("playerPics2", not_dark), 0.3f) << "the new profile greets the player";
    shot("startup_loading.png");
}

}  // namespace
}  // namespace sp::testing
