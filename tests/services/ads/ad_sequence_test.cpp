/*
 * Checks which ad a request to show a sequence leads to, and what happens when there is none to
 * show. Each test starts a manager with its own sequences, calls ShowSequence, and then reads the
 * manager's request list for the outcome and the kits' journal for the calls really made. An ad
 * stays up until the test closes it, and loading and closing take simulated time, so the order of
 * request, close and wait matters throughout.
 */
#include "tests/services/ads/ad_fixture.h"

namespace sp::game::testing {
namespace {

using AdSequences = AdWorld;

// Replaces the whole list with one sequence, so that index 0 is the one under test; the
// identifiers stay as in the basic settings.
AdManagerSettings with_sequence(AdSequence s) {
    AdManagerSettings settings = basic_settings();
    settings.adSequences = {std::move(s)};
    return settings;
}

TEST_F(AdSequences, SkipFirstShowsNothingOnTheFirstRequestThenTheFirstEntry) {
    start(with_sequence(sequence({AdNetwork::ZELKAADS, AdNetwork::ADMOBINTERSTITIAL}, AdNetwork::EMPTY, true)));
    manager->ShowSequence(0);
    EXPECT_EQ(last_result(), "skipped");
    EXPECT_EQ(calls("is_supported"), 0) << "nothing tried";
    manager->ShowSequence(0);
    EXPECT_EQ(manager->requests().back().network, "ZELKAADS") << "the rotation did not advance on the skip";
    EXPECT_EQ(last_result(), "shown");
    EXPECT_EQ(calls("show"), 1);
}

// Requests 0 and 2 land on the interstitial, 1 and 3 on the empty entry. An empty entry is a
// planned pause, not a failure, which is why the failover network must stay untouched.
TEST_F(AdSequences, AnEmptyEntryAlternatesWithTheInterstitialAndNeverFailsOver) {
    start(with_sequence(sequence({AdNetwork::ADMOBINTERSTITIAL, AdNetwork::EMPTY}, AdNetwork::ZELKAADS)));
    preload_interstitial();
    std::vector<std::string> results;
    for (int i = 0; i < 4; ++i) {
        manager->ShowSequence(0);
        results.push_back(last_result());
        // Acts and checks in one: on even passes it closes the ad, without which the next request
        // would be busy, and on odd passes it returns false because nothing is up.
        EXPECT_TRUE(kits.close_interstitial() == (i % 2 == 0));
        w.seconds(1.0f);  // closed, destroyed and loaded again
    }
    EXPECT_EQ(results, (std::vector<std::string>{"shown", "empty", "shown", "empty"}));
    EXPECT_EQ(calls("interstitial.show"), 2);
    EXPECT_EQ(calls("is_supported"), 0) << "the failover was never tried";
}

// There is no preload here, so the first request finds no interstitial, creates one and lets the
// failover fill the moment. The load goes on behind the video, and the second request, which wraps
// round to the same single entry, can show it.
TEST_F(AdSequences, TheFirstInterstitialRequestOnlyStartsTheLoadAndFallsOver) {
    start(with_sequence(sequence({AdNetwork::ADMOBINTERSTITIAL}, AdNetwork::ZELKAADS)));
    manager->ShowSequence(0);
    const auto& r = manager->requests().back();
    EXPECT_EQ(r.result, "not shown");
    EXPECT_EQ(r.failOver, "ZELKAADS");
    EXPECT_TRUE(r.failOverShown);
    EXPECT_EQ(log_count("Interstitial is not ready yet."), 1);
    EXPECT_EQ(calls("interstitial.create"), 1);
    EXPECT_EQ(calls("initialize"), 2) << "the primary kit at setup, then the video network";

    // The same call closes the video network's ad too. Left open, it would make the next request
    // busy.
    ASSERT_TRUE(kits.close_interstitial());  // the failover's video
    w.seconds(1.0f);
    manager->ShowSequence(0);
    EXPECT_EQ(last_result(), "shown");
}

// Trying the same network again straight after it failed could not help, so the manager asks once
// whether it is loaded and records no failover.
TEST_F(AdSequences, AnEntryThatIsItsOwnFailoverIsTriedOnce) {
    start(with_sequence(sequence({AdNetwork::ADMOBINTERSTITIAL}, AdNetwork::ADMOBINTERSTITIAL)));
    manager->ShowSequence(0);
    EXPECT_EQ(calls("interstitial.is_loaded"), 1);
    EXPECT_EQ(manager->requests().back().failOver, "");
}

// One full-screen ad at a time: a moment that comes while one is up neither stacks a second nor
// moves the sequence on; once it is closed the next moment shows again.
TEST_F(AdSequences, ARequestWhileAnAdIsUpShowsNothingThenTheCloseReloads) {
    start(with_sequence(sequence({AdNetwork::ADMOBINTERSTITIAL, AdNetwork::ZELKAADS}, AdNetwork::ZELKAADS)));
    preload_interstitial();
    manager->ShowSequence(0);
    EXPECT_EQ(last_result(), "shown");
    manager->ShowSequence(0);
    EXPECT_EQ(last_result(), "busy");
    EXPECT_FALSE(manager->requests().back().failOverShown);
    EXPECT_EQ(kits.screen().panels.size(), 1u);
    EXPECT_EQ(calls("is_supported"), 0) << "neither the next entry nor the failover was tried";

    EXPECT_TRUE(kits.close_interstitial());
    EXPECT_FALSE(kits.close_interstitial()) << "there was only one";
    // One frame is enough for the close event to arrive, the old interstitial to be destroyed and
    // its replacement to be created.
    w.frames(1);
    EXPECT_EQ(log_count("HandleInterstitialClosed event received"), 1);
    EXPECT_EQ(calls("interstitial.destroy"), 1);
    EXPECT_EQ(calls("interstitial.create"), 2);
    EXPECT_FALSE(manager->adMob->interstitialShowed);
    manager->ShowSequence(0);
    EXPECT_EQ(manager->requests().back().network, "ZELKAADS") << "the busy moment did not use up an entry";
    EXPECT_EQ(last_result(), "shown");
}

TEST_F(AdSequences, AfterThe21stFailedLoadInterstitialsStopForTheRun) {
    // Set before the first request, so that the very first load already fails.
    kits.fill().interstitial = adkit::InterstitialFill::Fail;
    start(with_sequence(sequence({AdNetwork::ADMOBINTERSTITIAL})));
    manager->ShowSequence(0);
    // Long enough for all the reloads to run out; each failure starts the next until the counter
    // reaches 21.
    w.seconds(30.0f);
    EXPECT_EQ(calls("interstitial.load"), 21) << "the first load and 20 reloads";
    EXPECT_EQ(manager->adMob->interstitialFailedCounter, 21);
    EXPECT_TRUE(manager->adMob->interstitialStopped);

    // Ads are available again from here on, so the unchanged load count shows that the manager
    // itself has stopped and is not just failing once more.
    kits.fill().interstitial = adkit::InterstitialFill::Ready;
    manager->ShowSequence(0);
    w.seconds(1.0f);
    manager->ShowSequence(0);
    EXPECT_EQ(calls("interstitial.load"), 21);
    EXPECT_EQ(calls("interstitial.show"), 0);
    EXPECT_EQ(log_count("Interstitial already showed"), 2);
}

TEST_F(AdSequences, ASequenceNumberOutsideTheListDoesNothing) {
    AdManagerSettings s = basic_settings();
    s.adSequences = {sequence({AdNetwork::ZELKAADS}), sequence({AdNetwork::ZELKAADS}), sequence({AdNetwork::ZELKAADS})};
    start(s);
    // A snapshot taken after setup, because setup makes kit calls of its own. Indexes 7 and -1
    // miss the three-entry list on either side; the request is still recorded, as ignored, but no
    // kit is called.
    auto before = kits.journal().calls().size();
    manager->ShowSequence(7);
    manager->ShowSequence(-1);
    EXPECT_EQ(kits.journal().calls().size(), before);
    EXPECT_EQ(last_result(), "ignored");
    EXPECT_EQ(manager->currentSeqNum(), 0);
}

// Consent counts only if the question was answered and the answer was yes: of the four
// combinations just 1 and 1 gives npa=0. A stored consent without an answer still gives npa=1.
TEST_F(AdSequences, EveryPrimaryRequestCarriesTheConsentAnswer) {
    struct Case {
        int answered, consent;
        const char* npa;
    };
    for (Case c : {Case{0, 0, "npa=1"}, Case{0, 1, "npa=1"}, Case{1, 0, "npa=1"}, Case{1, 1, "npa=0"}}) {
        // A world of its own per case, with the answers stored before the manager is built, since
        // setup already sends requests that carry them. The fixture's manager pointer is not set
        // here, hence the access through _instance.
        sp::testing::TestWorld world;
        world->store().set_int("GDPRPenal", c.answered);
        world->store().set_int("AdmobGdpr", c.consent);
        auto& k = adkit::ad_kits(*world);
        AdManagerSettings s = basic_settings();
        s.admobBanner = true;
        world->begin_build();
        world->create("AdManager").add<AdManager>().apply(s);
        world->end_build();
        world.frames(1);
        AdManager::_instance->ShowSequence(0);
        AdManager::_instance->ShowBanner02();
        int loads = 0;
        for (auto& call : k.journal().calls())
            if (call.call.ends_with(".load")) {
                ++loads;
                EXPECT_NE(call.detail.find(c.npa), std::string::npos) << call.call << " " << call.detail;
            }
        // The count guards the loop above, which would pass without checking anything if no load
        // had been made.
        EXPECT_EQ(loads, 4) << "main banner, rewarded video, interstitial, second banner";
    }
}

// Three requests walk once through the three entries, each with its identifier blank, and the
// rectangle banner is asked for separately. The basic settings have no main banner, so a
// banner.create could come only from the rectangle.
TEST_F(AdSequences, AnEmptyIdentifierMeansNoAdsOfThatKind) {
    AdManagerSettings s = basic_settings();
    s.adSequences = {sequence({AdNetwork::ADMOBINTERSTITIAL, AdNetwork::ZELKAADS, AdNetwork::ADMOBREWARDEDVIDEO})};
    s.aSAdmobInterstitialID = "";
    s.aSZelkaAdsID = "";
    s.aSAdmobRewardedID = "";
    s.aSAdmobRectangleBannerID = "";
    start(s);
    for (int i = 0; i < 3; ++i) manager->ShowSequence(0);
    manager->ShowAdmobBannerRectangle();
    for (auto& r : manager->requests()) EXPECT_EQ(r.result, "not shown") << r.network;
    EXPECT_EQ(calls("initialize"), 1) << "only the primary kit's, at setup";
    for (const char* call : {"interstitial.create", "rewarded.load", "banner.create"}) EXPECT_EQ(calls(call), 0) << call;
}

}  // namespace
}  // namespace sp::game::testing
