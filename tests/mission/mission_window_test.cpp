#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/render/window_host.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/mission_world.h"

namespace sp::testing {
namespace {

// Level 1 in play, drawn in a real window: the arena under the sky and the HUD over it. The
// picture is also written where STRIKEPOINT_LEVEL1_SHOT says (the README's screenshot).
TEST(MissionWindow, LevelOneInPlayShowsTheArenaAndTheHud) {
    XvfbDisplay display;
    std::string why;
    if (!display.start(why)) {
        if (display.binary_missing()) GTEST_SKIP() << why;
        FAIL() << why;
    }
    WindowHost host;
    ASSERT_TRUE(host.open(WindowOptions{})) << "a window with OpenGL 3.3 must open on the test display";
    MissionWorld m(1);
    m->add_system(std::make_unique<UiSystem>());
    auto frame = [&] {
        ASSERT_TRUE(host.pump(*m));
        m->update(m.dt);
        host.draw(*m);
        m->end_frame();
    };
    for (int i = 0; i < 3; ++i) frame();
    m.get("StartMissionBtn").get<Button>()->click();
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_FALSE(m.shown("MainCanvas"));

    glm::ivec2 size;
    std::vector<std::uint8_t> rgba = host.read_pixels(size);
    ASSERT_GT(size.x, 0);
    auto count = [&](Rect r, auto&& test) {
        glm::vec2 k = glm::vec2(size) / glm::vec2(kReferenceWidth, kReferenceHeight);
        int n = 0, all = 0;
        for (int y = static_cast<int>(r.y * k.y); y < static_cast<int>((r.y + r.h) * k.y); ++y)
            for (int x = static_cast<int>(r.x * k.x); x < static_cast<int>((r.x + r.w) * k.x); ++x, ++all)
                n += test(&rgba[(static_cast<std::size_t>(y) * size.x + x) * 4]) ? 1 : 0;
        return std::pair{n, all};
    };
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
    EXPECT_TRUE(host.save_screenshot(::testing::TempDir() + "/level1.png"));
    if (const char* out = std::getenv("STRIKEPOINT_LEVEL1_SHOT"); out && *out) {
        EXPECT_TRUE(host.save_screenshot(out));
    }
}

}  // namespace
}  // namespace sp::testing
