/*
 * Drives the three kinds of banner through the manager and reads the result from the kits' journal
 * and the simulated screen. The rectangle and the second banner are made anew after a hide, while
 * the main banner is made once during setup and then only toggled. The journal shows a call as
 * soon as it is made, but a banner reaches the screen only after its load, so time must pass
 * before the screen is read.
 */
#include "tests/services/ads/ad_fixture.h"

namespace sp::game::testing {
namespace {

using AdBanners = AdWorld;

TEST_F(AdBanners, TheRectangleLoadsOncePerShowAndAFreshOneAfterEveryHide) {
    start();
    manager->ShowAdmobBannerRectangle();
    // The repeated show finds a rectangle already requested, so the load count stays at 1.
    manager->ShowAdmobBannerRectangle();
    EXPECT_EQ(calls("banner.load"), 1);
    auto first = manager->adMob->bannerViewRectangle;
    w.seconds(1.0f);
    ASSERT_EQ(kits.screen().banners.size(), 1u);
    EXPECT_EQ(kits.screen().banners[0].position, adkit::BannerPosition::BottomLeft);
    EXPECT_EQ(kits.screen().banners[0].size, adkit::sizes::kMediumRectangle);

    manager->HideAdmobBannerRectangle();
    EXPECT_TRUE(kits.screen().banners.empty());
    manager->ShowAdmobBannerRectangle();
    EXPECT_EQ(calls("banner.load"), 2);
    EXPECT_NE(manager->adMob->bannerViewRectangle, first) << "the hidden one is not reused";
}

// Of the three shows, the second changes nothing and the third follows a hide, which gives two
// creations.
TEST_F(AdBanners, TheSecondBannerFollowsTheSamePattern) {
    start();
    manager->HideBanner02();  // nothing to hide yet
    manager->ShowBanner02();
    manager->ShowBanner02();
    manager->HideBanner02();
    manager->ShowBanner02();
    auto creates = calls_named("banner.create");
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(creates[0].detail, "unit=second size=320x50 position=top");
}

TEST_F(AdBanners, TheMainBannerIsCreatedOnceAtInitializeAndThenOnlyShownAndHidden) {
    AdManagerSettings s = basic_settings();
    s.admobBanner = true;
    s.admobBannerSize = BannerSize::Leaderboard;
    s.admobBannerPosition = adkit::BannerPosition::Bottom;
    // The flag, size and position must be in the settings before the start, because the main
    // banner is built from them during setup.
    start(s);
    EXPECT_EQ(calls("banner.create"), 1);
    EXPECT_EQ(calls("banner.subscribe"), 6) << "loaded, failed, opening, closing, closed, left";
    manager->ShowBanner();
    manager->HideBanner();
    manager->ShowBanner();
    w.seconds(1.0f);
    // One loaded event for two shows: showing again after a hide neither loads nor creates.
    EXPECT_EQ(log_count("HandleAdLoaded event received."), 1);
    EXPECT_EQ(calls("banner.create"), 1);
    EXPECT_EQ(calls("banner.show"), 2);
    ASSERT_EQ(kits.screen().banners.size(), 1u);
    EXPECT_EQ(kits.screen().banners[0].size, adkit::sizes::kLeaderboard);
}

TEST_F(AdBanners, AnAdaptiveBannerSpansTheSafeAreaInDeviceUnits) {
    struct Case {
        int screen_px, safe_px;
        float scale;
        const char* expected;
    };
    // Width is the safe area divided by the scale: 2200 / 2.0 = 1100. A safe width of 0 falls back
    // to the screen: 1280 / 2.0 = 640.
    for (Case c : {Case{2400, 2200, 2.0f, "width=1100 -> 1100x90"}, Case{1280, 0, 2.0f, "width=640 -> 640x80"}}) {
        sp::testing::TestWorld world;
        auto& k = adkit::ad_kits(*world);
        // Metrics go in before the manager is built, since the size is asked for during the build
        // and no frame is run here.
        k.screen_metrics() = {c.screen_px, 1080, c.safe_px, c.scale};
        AdManagerSettings s = basic_settings();
        s.admobBanner = true;
        s.admobBannerSize = BannerSize::AdaptiveBanner;
        world->begin_build();
        world->create("AdManager").add<AdManager>().apply(s);
        world->end_build();
        std::string detail;
        for (auto& call : k.journal().calls())
            if (call.call == "banner.adaptive_size") detail = call.detail;
        EXPECT_EQ(detail, c.expected);
    }
}

TEST_F(AdBanners, WithoutTheMainBannerSettingShowBannerDoesNothing) {
    start();
    manager->ShowBanner();
    EXPECT_EQ(calls("banner.create"), 0);
}

}  // namespace
}  // namespace sp::game::testing
