#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

// Level 1 in play, drawn in a real window: the arena under the sky and the HUD over it. The
// picture is also written where STRIKEPOINT_LEVEL1_SHOT says.
TEST(MissionWindow, LevelOneInPlayShowsTheArenaAndTheHud) {
    SP_START_TEST_DISPLAY(display);
    TestWindow window;
    ASSERT_TRUE(window.open()) << "a window with OpenGL 3.3 must open on the test display";
    MissionWorld m(1);
    window.show(*m, m.dt);
    window.frames(3);
    m.get("StartMissionBtn").get<Button>()->click();
    window.frames(30);
    ASSERT_FALSE(m.shown("MainCanvas"));

    Pixels px = window.read();
    ASSERT_GT(px.size.x, 0);
    auto count = [&](Rect r, auto&& test) { return std::pair{px.count(r, test), px.area(r)}; };
    auto white = [](const std::uint8_t* p) { return p[0] >= 225 && p[1] >= 225 && p[2] >= 225; };
    // Sky over the horizon, sand in front of the player.
    auto [sky, sky_all] = count({440, 170, 200, 40}, [](const std::uint8_t* c) { return c[2] > c[0] + 20; });
    EXPECT_GT(sky, sky_all * 8 / 10);
    auto [sand, sand_all] = count({440, 560, 200, 40}, [](const std::uint8_t* c) { return c[0] > c[2] + 30; });
    EXPECT_GT(sand, sand_all * 6 / 10);
    // The clock and the enemy total carry off-white text, the objective line amber text.
    for (const char* name : {"timer", "TotalEnemies"}) EXPECT_GT(count(rect_of(m.get(name)), white).first, 20) << name;
    auto amber = [](const std::uint8_t* c) { return c[0] > 200 && c[2] < 80; };
    EXPECT_GT(count(rect_of(m.get("ObjText")), amber).first, 30);
    EXPECT_TRUE(window.host.save_screenshot(::testing::TempDir() + "/level1.png"));
    if (const char* out = std::getenv("STRIKEPOINT_LEVEL1_SHOT"); out && *out) {
        EXPECT_TRUE(window.host.save_screenshot(out));
    }
}

}  // namespace
}  // namespace sp::testing

namespace sp::testing {
namespace {

// The mission's ad screens drawn in real windows of two shapes: on each, no banner covers a
// control or a HUD element, and the pause button is still seen in play with the top banner
// up. With STRIKEPOINT_SHOTS_DIR set, each screen is written there as <screen>-<w>x<h>.png
// (the README's pictures).
TEST(MissionWindow, AdScreensKeepEveryControlClearOfTheBanners) {
    SP_START_TEST_DISPLAY(display);
    const char* dir = std::getenv("STRIKEPOINT_SHOTS_DIR");
    std::vector<glm::ivec2> shapes = {{1280, 720}, {1200, 540}};
    if (dir && *dir) shapes = {{1280, 720}, {2400, 1080}};
    for (glm::ivec2 shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        AdScreenSession s;
        TestWindow window;
        window.show(*s.world);
        WindowOptions options;
        options.width = shape.x;
        options.height = shape.y;
        ASSERT_TRUE(window.open(options));
        for (const AdScreenStep& step : ad_screen_steps()) {
            ASSERT_TRUE(s.run(step)) << s.err.str();
            window.frames(2);
            Pixels px = window.read();
            ASSERT_GT(px.size.x, 0);
            ASSERT_EQ(glm::vec2(px.size), ui_window_size()) << "the layout follows the window drawn";
            nlohmann::json snap = session::snapshot(*s.world);
            if (std::string(step.name) != "interstitial")
                for (const std::string& hit : covered_by_banners(snap)) ADD_FAILURE() << step.name << ": " << hit;
            if (std::string(step.name) == "play") {
                ASSERT_FALSE(snap["ad_screen"]["banners"].empty());
                // The pause icon's off-white shows below the banner.
                int white = px.count(rect_of(*s.world->find_any("PauseIcon")), [](const std::uint8_t* p) {
                    return p[0] >= 225 && p[1] >= 225 && p[2] >= 225;
                });
                EXPECT_GT(white, 40);
            }
            if (dir && *dir) {
                EXPECT_TRUE(window.host.save_screenshot(std::string(dir) + "/" + step.name + "-" + std::to_string(shape.x) + "x" +
                                                 std::to_string(shape.y) + ".png"));
            }
        }
    }
}

}  // namespace
}  // namespace sp::testing
