// Where things are drawn while ads are up, checked headless from the snapshot's rectangles at the
// three screen shapes a player meets: landscape 16:9, a 20:9 phone and a 4:3 tablet.

#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "tests/mission/ad_screens.h"

namespace sp::testing {
namespace {

using nlohmann::json;

struct Shape {
    int w, h;
};

class AdLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(AdLayout, NoBannerCoversAControlOrHudElementOnAnyScreen) {
    AdScreenSession s;
    set_ui_window_size(glm::vec2(GetParam().w, GetParam().h));
    for (const AdScreenStep& step : ad_screen_steps()) {
        ASSERT_TRUE(s.run(step)) << s.err.str();
        json snap = session::snapshot(*s.world);
        const json& banners = snap["ad_screen"]["banners"];
        bool full_screen_ad = snap["objects"]["AdPanel"]["shown"].get<bool>();
        SCOPED_TRACE(step.name);
        if (std::string(step.name) == "interstitial") {
            // The ad's own close button is on top of every banner, where a tap reaches it.
            ASSERT_TRUE(full_screen_ad);
            ASSERT_FALSE(banners.empty());
            s.world->step(1.0f / 60.0f * 200);  // past the close countdown
            Object* close = s.world->find_any("AdCloseBtn");
            ASSERT_TRUE(close && close->shown());
            UiSystem ui;
            EXPECT_EQ(ui.hit(*s.world, rect_of(*close).center()), close);
            continue;
        }
        if (std::string(step.name) == "play") {
            // The crouch button stays in the right thumb's cluster, clear of the centre hint.
            Rect crouch = rect_of(*s.world->find_any("CrouchButton"));
            EXPECT_FALSE(crouch.overlaps(rect_of(*s.world->find_any("TapToRunFast"))));
            EXPECT_GT(crouch.x, ui_screen().w * 0.6f);
        }
        EXPECT_FALSE(full_screen_ad);
        EXPECT_FALSE(banners.empty()) << "each of these screens is reached with a banner up";
        for (const std::string& hit : covered_by_banners(snap)) ADD_FAILURE() << hit;
    }
    // Both banners were on screen over the completion panel's buttons.
    json last = session::snapshot(*s.world);
    EXPECT_TRUE(last["objects"]["LevelCompletePanel"]["shown"].get<bool>());
    EXPECT_EQ(last["ad_screen"]["banners"].size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdLayout, ::testing::Values(Shape{1280, 720}, Shape{2400, 1080}, Shape{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace sp::testing
