/*
 * Walks one menu world from the main panel through level selection and shop to settings, drawing
 * each stop in a real window. At each stop it measures how much of a named widget's rectangle is
 * amber, then saves a screenshot. The stops build on each other, since each press needs the panel
 * that the earlier presses left open.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/frontend/menu_world.h"

namespace sp::testing {
namespace {

// The main menu, the level selection and the shop drawn in a real window. The pictures are also
// written into the folder STRIKEPOINT_MENU_SHOTS names (the README's screenshots).
TEST(MenuWindow, MainMenuLevelsAndShopAreDrawn) {
    SP_START_TEST_DISPLAY(display);
    TestWindow window;
    ASSERT_TRUE(window.open()) << "a window with OpenGL 3.3 must open on the test display";
    MenuWorld m([](Store& s) {
        // Keys complete2 to complete4 make levels 1 to 4 playable; cards count from 0, so level 4
        // is the card selected3 checked below.
        for (int n = 2; n <= 4; ++n) s.set_int("complete" + std::to_string(n), 1);
        s.set_string("PlayerName", "Rook");
    });
    window.show(*m, m.dt);
    auto frames = [&](int n) { window.frames(n); };
    auto amber_in = [&](const std::string& name) {
        // The blue limit keeps white pixels, which pass the red and green tests, from counting as
        // amber.
        return window.read().share(rect_of(m.get(name)), [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 140 && c[2] < 80; });
    };
    const char* dir = std::getenv("STRIKEPOINT_MENU_SHOTS");
    auto shot = [&](const char* file) {
        EXPECT_TRUE(window.host.save_screenshot(::testing::TempDir() + "/" + file));
        // An unset or empty variable skips only this second copy.
        if (dir && *dir) {
            EXPECT_TRUE(window.host.save_screenshot(std::string(dir) + "/" + file));
        }
    };

    frames(3);
    EXPECT_GT(amber_in("PlayBtn"), 0.5f) << "the primary button stands out in amber";
    shot("menu_main.png");

    ASSERT_TRUE(m.press("PlayBtn"));
    ASSERT_TRUE(m.press("ModeBtn"));
    frames(3);
    EXPECT_GT(amber_in("selected3"), 0.05f) << "the highest playable card is highlighted";
    shot("menu_levels.png");

    ASSERT_TRUE(m.press("LevelBtn"));
    ASSERT_TRUE(m.press("AK47_1"));
    frames(30);
    EXPECT_GT(amber_in("buyButton"), 0.5f);
    shot("menu_shop.png");

    // Settings opens from the main panel, so the path is retraced one panel at a time.
    ASSERT_TRUE(m.press("BackFromGunBtn"));
    ASSERT_TRUE(m.press("BackFromLevelsBtn"));
    ASSERT_TRUE(m.press("BackFromModesBtn"));
    ASSERT_TRUE(m.press("SettingsBtn"));
    frames(3);
    EXPECT_GT(amber_in("MusicOnBtn"), 0.5f) << "each row lights the chosen setting";
    EXPECT_LT(amber_in("MusicOffBtn"), 0.1f);
    shot("menu_settings.png");
}

}  // namespace
}  // namespace sp::testing
