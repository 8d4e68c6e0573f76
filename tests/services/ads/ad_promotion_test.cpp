/*
 * Exercises the two components that use the manager from a scene. A tile picks a picture each time
 * it is activated and opens the manager's link at the same index; the other component requests
 * sequence 0 in its first frame. Both need a started manager.
 */
#include "tests/services/ads/ad_fixture.h"

#include "engine/device/device.h"
#include "engine/ui/widgets.h"
#include "services/ads/native_ad.h"
#include "services/ads/show_inter.h"

namespace sp::game::testing {
namespace {

using AdPromotion = AdWorld;

TEST_F(AdPromotion, ATileShowsARandomPictureAndOpensItsLinkThroughTheDevice) {
    AdManagerSettings s = basic_settings();
    s.PromotionLink = {"https://promo/0", "https://promo/1", "https://promo/2"};
    start(s);
    Object& tile = w->create("NativeAd");
    // Kept inactive while it is assembled, so the first activation in the loop finds the image and
    // the pictures in place.
    tile.set_active(false);
    auto& image = tile.add<Image>();
    auto& ad = tile.add<NativeAd>();
    ad.Ad = {"promo0", "promo1", "promo2"};
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        tile.set_active(true);
        seen.insert(ad.shown_index());
        EXPECT_EQ(image.sprite, ad.Ad[ad.shown_index()]);
        ad.PromotionLink();
        EXPECT_EQ(w->device().opened_urls().back(), "https://promo/" + std::to_string(ad.shown_index()));
        tile.set_active(false);
    }
    EXPECT_EQ(seen.size(), 3u) << "every picture comes up";

    // With one link left, only index 0 has a partner; the loop reactivates the tile until it shows
    // picture 1 or 2.
    manager->PromotionLink.resize(1);
    while (ad.shown_index() == 0) {
        tile.set_active(false);
        tile.set_active(true);
    }
    auto opened = w->device().opened_urls().size();
    ad.PromotionLink();
    EXPECT_EQ(w->device().opened_urls().size(), opened) << "a picture without a link opens nothing";
}

TEST_F(AdPromotion, ShowInterAsksForTheInterstitialSequenceWhenItsSceneStarts) {
    start();
    w->create("ShowInter").add<ShowInter>();
    w.frames(1);
    ASSERT_EQ(manager->requests().size(), 1u);
    EXPECT_EQ(manager->requests()[0].sequence, 0);
}

}  // namespace
}  // namespace sp::game::testing
