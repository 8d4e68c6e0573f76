#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

// Canvases lay out below a top strip and above a bottom one; an overlay canvas keeps the whole
// screen; a keep-clear card steps past a large banner by the shortest move that fits, and
// leaves least covered where nothing fits.
TEST(SafeArea, CanvasesAvoidStripsAndCardsStepAsideFromLargeBanners) {
    testing::TestWorld w;
    Object& hud = w->create("Hud");
    hud.add<Canvas>();
    hud.add<RectLayout>().stretch();
    Object& overlay = w->create("Overlay");
    overlay.add<Canvas>().safe_area = false;
    overlay.add<RectLayout>().stretch();
    Object& pause = w->create("PauseBtn", &hud);
    pause.add<RectLayout>().place(Anchor::TopLeft, 24, 24, 88, 88);
    Object& card = w->create("Card", &hud);
    card.add<RectLayout>().place(Anchor::Center, 0, 0, 600, 400);
    card.get<RectLayout>()->keep_clear = true;

    Rect rectangle{0, 470, 300, 250};
    set_ui_safe_area(90, 50, &rectangle, 1);
    EXPECT_EQ(rect_of(hud), (Rect{0, 90, 1280, 580}));
    EXPECT_EQ(rect_of(overlay), (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(rect_of(pause), (Rect{24, 114, 88, 88}));
    EXPECT_FALSE(rect_of(card).overlaps(rectangle));  // centred at 340..940: already clear
    EXPECT_EQ(rect_of(card).x, 340);

    // A 4:3 tablet: 1280 wide and 960 high, so the card is centred at 340..940, 300..700.
    struct Case {
        const char* what;
        Rect banner;
        Rect expected;
    };
    for (Case c : {Case{"tablet: right past it", Rect{0, 400, 500, 560}, Rect{516, 300, 600, 400}},
                   Case{"tablet: up past it", Rect{0, 520, 1280, 440}, Rect{340, 104, 600, 400}},
                   Case{"nothing fits: least covered, shortest move", Rect{0, 90, 800, 820}, Rect{680, 300, 600, 400}}}) {
        SCOPED_TRACE(c.what);
        set_ui_screen_aspect(4.0f / 3.0f);
        EXPECT_EQ(ui_screen(), (Rect{0, 0, 1280, 960}));
        set_ui_safe_area(90, 50, &c.banner, 1);
        EXPECT_EQ(rect_of(card), c.expected);
    }
    set_ui_safe_area(0, 0, nullptr, 0);
    set_ui_screen_aspect(1280.0f / 720.0f);
    EXPECT_EQ(rect_of(card), (Rect{340, 160, 600, 400}));
}

}  // namespace
}  // namespace sp
