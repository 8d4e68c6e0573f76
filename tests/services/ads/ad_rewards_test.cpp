/*
 * Checks what a rewarded video pays out, to whom and how often. The fixture builds a manager whose
 * sequence 2 asks for a rewarded video, then points the manager's links at its own fields, so a
 * payout can be read back from them, from the stored gold and from the score label. A test asks
 * for a reward by setting the doubling flag or by storing a reward type, shows the video and ends
 * it with a chosen result. The outcome reaches the manager only as simulated time passes, so each
 * check comes after a wait.
 */
#include "tests/services/ads/ad_fixture.h"

#include "engine/analytics/analytics.h"
#include "engine/ui/widgets.h"
#include "frontend/LevelSelection.h"
#include "names/tags.h"

namespace sp::game::testing {
namespace {

// The mission's completion screen, as far as the payout sees it.
struct AdRewards : AdWorld {
    bool completex2Reward = false;
    int x2Reward = 0;
    int missionTotalGold = 0;
    bool isLevelComplete = true;
    int total = 250;
    Label* scoreText = nullptr;
    Button* x2Button = nullptr;

    void SetUp() override {
        // This number comes back in the analytics event name, "Level : 4 Complete".
        LevelSelection::selectedLvlIdx = 4;
        AdManagerSettings s = basic_settings();
        // The first two entries only fill places 0 and 1, so that the rewarded sequence sits at
        // index 2, the number the tests pass to ShowSequence.
        s.adSequences = {sequence({AdNetwork::ZELKAADS}), sequence({AdNetwork::ZELKAADS}),
                         sequence({AdNetwork::ADMOBREWARDEDVIDEO}, AdNetwork::ZELKAADSREWARDEDVIDEO)};
        start(s);
        Object& panel = w->create("LevelCompletePanel");
        scoreText = &w->create("ScoreText", &panel).add<Label>();
        Object& x2 = w->create("x2Btn", &panel);
        x2.set_tag(tags::DoubleReward);
        x2Button = &x2.add<Button>();
        link_mission();
        w.seconds(1.0f);  // the rewarded video loaded at setup
    }
    // Needs a started manager, since it writes through the manager pointer. The menu test calls it
    // a second time to put back the score counter it had cleared.
    void link_mission() {
        auto& l = manager->links;
        l.Completex2Reward = &completex2Reward;
        l.x2Reward = &x2Reward;
        l.TotalGold = &missionTotalGold;
        l.isLevelComplete = &isLevelComplete;
        l.selectedLevel = &LevelSelection::selectedLvlIdx;
        // The lambda holds the fixture, not the label, so it hands over whatever scoreText points
        // to when the manager asks.
        l.scoreCounter.set([this] { return ScoreCounterLink{&total, scoreText}; });
    }
    // The doubled-reward button: flag, then the rewarded sequence; the player watches it through.
    void watch_doubling_video() {
        completex2Reward = true;
        watch_rewarded_video();
    }
    void watch_rewarded_video() {
        manager->ShowSequence(2);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on with
        // its own checks.
        ASSERT_TRUE(kits.end_rewarded(adkit::VideoResult::Finished));
        w.seconds(1.0f);  // rewarded and closed arrive, the next video loads
    }
    int events_named(const std::string& name) const {
        auto& all = w.world->analytics().events();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto& e) { return e.name == name; }));
    }
};

// The score shown goes from 250 to 500, but the store gains only the extra 250, giving 5250. The
// flag is cleared by the payout, so one press doubles once.
TEST_F(AdRewards, ACompletedVideoDoublesAMissionRewardOf250) {
    watch_doubling_video();
    EXPECT_EQ(total, 500);
    EXPECT_EQ(scoreText->text, "500");
    EXPECT_EQ(gold(), 5000 + 250);
    EXPECT_EQ(x2Reward, 250);
    EXPECT_EQ(missionTotalGold, 500);
    EXPECT_FALSE(completex2Reward);
    EXPECT_EQ(events_named("User Earned Coins by watching Ad on Level : 4 Complete"), 1);
    EXPECT_EQ(calls("rewarded.load"), 2) << "the closed video was replaced at once";
}

// Calls the payout directly, with no video. The flag is set again on each pass because a payout
// clears it, and the counter is expected to start at 0, so pass n leaves it at n: usable at 1 and
// 2, blocked at 3 to 5, usable again at 6.
TEST_F(AdRewards, TheDoublingButtonIsUnusableWhileTheCounterIsThreeToFive) {
    const bool expected[] = {true, true, false, false, false, true};
    for (int count = 1; count <= 6; ++count) {
        completex2Reward = true;
        manager->RewardedAdReward();
        EXPECT_EQ(AdManager::counterfordoubler, count);
        EXPECT_EQ(x2Button->interactable, expected[count - 1]) << "count " << count;
    }
}

TEST_F(AdRewards, ASkippedOrFailedVideoPaysNothingAndKeepsTheRequest) {
    // Set once for both rounds: neither result may clear it, so the player can still earn the
    // doubling with a later video.
    completex2Reward = true;
    for (auto result : {adkit::VideoResult::Skipped, adkit::VideoResult::Failed}) {
        manager->ShowSequence(2);
        ASSERT_TRUE(kits.end_rewarded(result));
        w.seconds(1.0f);
    }
    EXPECT_EQ(total, 250);
    EXPECT_EQ(gold(), 5000);
    EXPECT_TRUE(completex2Reward);
    EXPECT_EQ(AdManager::counterfordoubler, 0);
}

TEST_F(AdRewards, VideoNetworkResultsLogTheirLinesAndOnlyFinishedPays) {
    // This test goes to the video network directly instead of through a sequence, so nothing else
    // has started that kit yet.
    kits.video().initialize("video-app");
    struct Case {
        adkit::VideoResult result;
        const char* line;
        // The balance expected after the round, not the amount paid; rounds share one store, so it
        // reads 5000, 5000, then 5300.
        int gold;
    };
    isLevelComplete = false;
    for (Case c : {Case{adkit::VideoResult::Failed, "I swear this has never happened to me before", 5000},
                   Case{adkit::VideoResult::Skipped, "Ad skipped. Son, I am dissapointed in you", 5000},
                   Case{adkit::VideoResult::Finished, "Ad Finished. Rewarding player...", 5300}}) {
        w->store().set_string("RewardType", "CoinReward");
        ASSERT_TRUE(manager->ShowZelkaRewardedVideo("rewardedVideo"));
        ASSERT_TRUE(kits.end_rewarded(c.result));
        w.frames(1);
        EXPECT_EQ(log_count(c.line), 1) << c.line;
        EXPECT_EQ(gold(), c.gold) << c.line;
    }
}

TEST_F(AdRewards, TheMenuOfferPays300OnceAndNeverAgainThroughALaterDoubling) {
    Label& menuCoins = w->create("Totalgold").add<Label>();
    manager->links.menuCoinLabel.set([&] { return &menuCoins; });
    manager->links.scoreCounter.clear();  // the menu scene: no reward counter
    isLevelComplete = false;

    w->store().set_string("RewardType", "CoinReward");
    watch_rewarded_video();
    EXPECT_EQ(gold(), 5300);
    EXPECT_EQ(menuCoins.text, "5300");

    // No new offer is stored here: the first payout used it up, so the balance has to stay at
    // 5300.
    watch_rewarded_video();
    EXPECT_EQ(gold(), 5300) << "a second video after the offer paid nothing";

    // Back to a mission in the same world. An offer still pending would show up as 300 on top of
    // the 250 for the doubling.
    link_mission();
    isLevelComplete = true;
    watch_doubling_video();
    EXPECT_EQ(gold(), 5300 + 250) << "the doubling only";
    EXPECT_EQ(menuCoins.text, "5300") << "the menu label is left alone while a victory screen is up";
}

// A skipped video leaves the offer pending, and the doubling that follows must both win over it
// and discard it. The balance therefore rises by 250, not 300 or 550, and one more video
// afterwards adds nothing.
TEST_F(AdRewards, AnUnwatchedMenuOfferIsSupersededByAMissionDoubling) {
    w->store().set_string("RewardType", "CoinReward");
    manager->ShowSequence(2);
    ASSERT_TRUE(kits.end_rewarded(adkit::VideoResult::Skipped));
    w.seconds(1.0f);
    watch_doubling_video();
    EXPECT_EQ(gold(), 5000 + 250);
    watch_rewarded_video();
    EXPECT_EQ(gold(), 5000 + 250);
    EXPECT_EQ(w->store().get_string("RewardType"), "");
}

}  // namespace
}  // namespace sp::game::testing
