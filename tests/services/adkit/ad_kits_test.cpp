/*
 * Drives the simulated ad kits through loading, showing, closing and rewarding, and checks which
 * events reach the subscriber and when. The kits hand their callbacks to a queue that the fixture
 * owns, and `frame()` empties that queue before it advances the kits' clock. State such as
 * `is_loaded()` can therefore change one frame ahead of its event, which is why many checks need
 * an extra `frame()`. The fill settings choose whether an ad is available, and the last test
 * repeats the main steps inside a world whose game time is stopped.
 */
#include <gtest/gtest.h>

#include "services/adkit/ad_kits.h"
#include "services/common/next_frame.h"
#include "tests/support/test_world.h"

namespace sp::game::adkit {
namespace {

// Engine-free kits on a hand-driven clock: `frame()` advances time, then delivers what the
// previous frames posted.
struct Kits : ::testing::Test {
    // Declared before `kits`, whose posting function uses it, so it is built first and destroyed
    // last.
    CallbackQueue queue;
    AdKits kits{[this](std::function<void()> fn) { queue.post(std::move(fn)); }};
    double now = 0.0;

    void frame(float dt = 0.1f) {
        // Delivery comes before the clock moves, so whatever `advance()` posts waits for the next
        // call.
        queue.run_pending();
        now += dt;
        kits.advance(now, dt);
    }
    void run(float seconds, float dt = 0.1f) {
        // The small tolerance absorbs rounding in the summed float steps: 0.5 s at 0.1 s gives
        // five frames, where a sum just short of 0.5 would otherwise add a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += dt) frame(dt);
    }
};

TEST_F(Kits, InterstitialEventsArriveInALaterFrameNeverInsideTheCall) {
    auto ad = kits.primary().create_interstitial("unit");
    std::vector<std::string> events;
    ad->on_loaded.subscribe([&] { events.push_back("loaded"); });
    ad->on_opening.subscribe([&] { events.push_back("opening"); });
    ad->on_closed.subscribe([&] { events.push_back("closed"); });
    ad->load({});
    EXPECT_FALSE(ad->is_loaded());
    run(0.5f);  // the load completes on this frame's clock; its event waits for the next delivery
    EXPECT_TRUE(ad->is_loaded());
    EXPECT_TRUE(events.empty());
    frame();
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});

    ad->show();
    EXPECT_FALSE(ad->is_loaded()) << "one load serves one show";
    EXPECT_EQ(events.size(), 1u);
    // The panel is up as soon as `show()` returns, while the opening event is still in the queue.
    // An early tap is refused and leaves the panel open.
    ASSERT_EQ(kits.screen().panels.size(), 1u);
    EXPECT_FALSE(kits.screen().top()->close_available);
    EXPECT_FALSE(kits.tap_close()) << "the close button appears only after its delay";
    run(3.0f);
    EXPECT_TRUE(kits.screen().top()->close_available);
    EXPECT_TRUE(kits.tap_close());
    EXPECT_TRUE(kits.screen().panels.empty());
    // The opening event arrived during the 3 s run; the closed event was posted by the tap and
    // needs this frame.
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(Kits, FillSettingsDecideTheOutcomeOfLoadsAndReadiness) {
    struct Case {
        InterstitialFill fill;
        float wait;
        bool loaded;
    };
    // Slow appears twice to show a pending load: after 0.5 s it is neither loaded nor failed, and
    // after 10 s it is loaded. Fail stays unloaded for the full 10 s and is the one case that must
    // report a message.
    for (Case c : {Case{InterstitialFill::Ready, 0.5f, true}, Case{InterstitialFill::Slow, 0.5f, false},
                   Case{InterstitialFill::Slow, 10.0f, true}, Case{InterstitialFill::Fail, 10.0f, false}}) {
        kits.fill().interstitial = c.fill;
        auto ad = kits.primary().create_interstitial("unit");
        std::string failure;
        ad->on_failed_to_load.subscribe([&](const LoadError& e) { failure = e.message; });
        ad->load({});
        run(c.wait);
        // Delivers a failure event that the last advance may have posted.
        frame();
        EXPECT_EQ(ad->is_loaded(), c.loaded) << to_string(c.fill) << " after " << c.wait << " s";
        EXPECT_EQ(failure.empty(), c.fill != InterstitialFill::Fail) << to_string(c.fill);
    }

    kits.fill().rewarded = RewardedFill::None;
    kits.primary().rewarded_video().load({}, "rewarded");
    run(1.0f);
    EXPECT_FALSE(kits.primary().rewarded_video().is_loaded());

    auto& video = kits.video();
    video.initialize("app");
    EXPECT_TRUE(video.is_ready());
    // The setting is changed after `initialize`, and readiness follows at once, so it is looked up
    // on each query and not fixed at start.
    kits.fill().video = VideoFill::None;
    EXPECT_FALSE(video.is_ready("rewardedVideo"));
    kits.fill().video = VideoFill::Unsupported;
    EXPECT_FALSE(video.is_supported());
    EXPECT_FALSE(video.is_ready());
}

TEST_F(Kits, RewardedVideoFinishesOnItsOwnOrIsSkippedWhenClosedEarly) {
    auto& video = kits.primary().rewarded_video();
    std::vector<std::string> events;
    video.on_rewarded.subscribe([&](const Reward&) { events.push_back("rewarded"); });
    video.on_closed.subscribe([&] { events.push_back("closed"); });

    video.load({}, "rewarded");
    run(0.5f);
    video.show();
    // The two waits bracket the video's length: the panel is still up at 4.8 s and gone by 5.1 s
    // without a tap.
    run(4.8f);
    EXPECT_EQ(kits.screen().panels.size(), 1u);
    run(0.3f);
    EXPECT_TRUE(kits.screen().panels.empty()) << "the video ran its length";
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));

    events.clear();
    video.load({}, "rewarded");
    run(0.5f);
    video.show();
    run(1.0f);
    // One second in, the tap is accepted and ends the video before its length is reached, so just
    // the closed event is posted.
    EXPECT_TRUE(kits.tap_close());
    frame();
    EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "closed early: skipped, no reward";
}

TEST_F(Kits, VideoPlacementReportsEachResultThroughItsCallback) {
    kits.video().initialize("app");
    std::vector<VideoResult> results;
    auto record = [&](VideoResult r) { results.push_back(r); };
    // No frame runs between the three shows, so their results pile up in the queue and the single
    // `frame()` below delivers them in order.
    for (VideoResult r : {VideoResult::Finished, VideoResult::Skipped, VideoResult::Failed}) {
        kits.video().show("rewardedVideo", record);
        EXPECT_TRUE(kits.end_rewarded(r));
        EXPECT_TRUE(results.empty()) << "results arrive in a later frame";
    }
    frame();
    EXPECT_EQ(results, (std::vector<VideoResult>{VideoResult::Finished, VideoResult::Skipped, VideoResult::Failed}));

    results.clear();
    kits.fill().video = VideoFill::None;
    kits.video().show("rewardedVideo", record);
    EXPECT_TRUE(kits.screen().panels.empty());
    frame();
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Failed}) << "a placement that is not ready fails";
}

TEST_F(Kits, BannersAppearWhenShownAndLoadedAtTheirPositionAndSize) {
    // The last value is the pixel scale, 2. The 300 x 250 rectangle becomes 600 x 500 pixels, with
    // its top at 720 - 500 = 220; the 320 x 50 banner becomes 640 x 100, centred at x = 320.
    kits.screen_metrics() = {1280, 720, 1280, 2.0f};
    auto top = kits.primary().create_banner("main", sizes::kBanner, BannerPosition::Top);
    auto corner = kits.primary().create_banner("rect", sizes::kMediumRectangle, BannerPosition::BottomLeft);
    top->show();
    corner->load({});
    corner->show();
    run(0.5f);
    // Holds the state at this moment; the checks after the next load ask the kits again.
    auto screen = kits.screen();
    ASSERT_EQ(screen.banners.size(), 1u) << "a banner that never loaded stays off screen";
    EXPECT_EQ(screen.banners[0].unit, "rect");
    PixelRect r = screen.banners[0].rect;
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{0, 720 - 500, 600, 500}));

    top->load({});
    run(0.5f);
    ASSERT_EQ(kits.screen().banners.size(), 2u);
    // The top banner takes index 0 although it came on screen second, so the list does not follow
    // the order of loading.
    r = kits.screen().banners[0].rect;
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{(1280 - 640) / 2, 0, 640, 100}));

    corner.reset();
    EXPECT_EQ(kits.screen().banners.size(), 1u) << "a banner nobody holds is gone";
    top->hide();
    EXPECT_TRUE(kits.screen().banners.empty());

    // The width comes back as given, while the height grows more slowly: 50, 80 and 90 for widths
    // of 320, 640 and 1280.
    EXPECT_EQ(kits.primary().anchored_adaptive_size(640), (SlotSize{640, 80}));
    EXPECT_EQ(kits.primary().anchored_adaptive_size(320), (SlotSize{320, 50}));
    EXPECT_EQ(kits.primary().anchored_adaptive_size(1280), (SlotSize{1280, 90}));
}

TEST(AdKitSystem, LoadsAndPanelsRunOnUnscaledTimeWhileTheGameIsFrozen) {
    testing::TestWorld w;
    auto& kits = ad_kits(*w);
    EXPECT_EQ(&kits, &ad_kits(*w)) << "installed once";
    w->time().scale = 0.0f;
    bool loaded = false;
    auto ad = kits.primary().create_interstitial("unit");
    ad->on_loaded.subscribe([&] { loaded = true; });
    ad->load({});
    // The load takes up to 0.5 s and its event one more frame, so 0.6 s covers both. With the
    // game's scale at 0, only unscaled time can have moved the kits on.
    w.seconds(0.6f);
    EXPECT_TRUE(loaded);
    ad->show();
    w.seconds(3.1f);
    EXPECT_TRUE(kits.screen().top()->close_available);
}

}  // namespace
}  // namespace sp::game::adkit
