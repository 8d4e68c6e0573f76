/*
 * Follows the consent answer from the start-up panel to the store, the next panel and the two ad
 * networks. In the store GDPRPenal marks that the question was answered and AdmobGdpr holds the
 * answer. The primary network's view is read from the npa value in the journal of calls, the video
 * network's from its metadata. StartupWorld takes an optional function that fills the store, which
 * lets a test begin as a later start.
 */
#include <gtest/gtest.h>

#include "services/adkit/ad_kits.h"
#include "services/ads/ad_manager.h"
#include "services/consent/GDPRScript.h"
#include "tests/frontend/startup_world.h"

namespace sp::testing {
namespace {

using game::adkit::ad_kits;

std::string video_consent(World& w) {
    auto& md = ad_kits(w).video().metadata();
    auto it = md.find("gdpr.consent");
    return it == md.end() ? "<none>" : it->second;
}

// What the primary network was asked with in its latest request.
std::string last_npa(World& w) {
    std::string npa = "<none>";
    // Runs through the whole journal without stopping, so the last call that carries an npa value
    // wins and calls without one change nothing.
    for (auto& c : ad_kits(w).journal().calls()) {
        auto at = c.detail.find("npa=");
        // Skips the four characters of "npa=" and keeps one: "npa=1" gives "1".
        if (at != std::string::npos) npa = c.detail.substr(at + 4, 1);
    }
    return npa;
}

TEST(Consent, FirstStartAsksAndEachAnswerIsKeptAtOnceAndHandsOverToTheProfile) {
    struct Case {
        const char* button;
        int admob;
        int welcomegift;  // -1: never written
        const char* video;
        const char* npa;
    };
    // The npa flag runs opposite to the stored answer: accepting stores 1 and asks with npa 0,
    // rejecting stores 0 and asks with npa 1.
    for (const Case& c : {Case{"AcceptBtn", 1, 0, "true", "0"}, Case{"RejectBtn", 0, -1, "false", "1"}}) {
        StartupWorld s;
        EXPECT_TRUE(s.shown("PrivacyPanel"));
        EXPECT_FALSE(s.shown("ProfilePanel"));
        EXPECT_FALSE(s.shown("LoadingPanel"));
        EXPECT_EQ(last_npa(*s), "1") << "no answer yet: non-personalised";
        // Taken before the press, so a higher count afterwards shows a save and not just a changed
        // value. The cast needs the start-up world to run on a MemoryStore.
        int saves = static_cast<MemoryStore&>(s->store()).saves();

        ASSERT_TRUE(s.press(c.button));
        EXPECT_EQ(s.stored("GDPRPenal"), 1) << c.button;
        EXPECT_EQ(s.stored("AdmobGdpr"), c.admob) << c.button;
        EXPECT_EQ(s.stored("Welcomegift"), c.welcomegift) << c.button;
        EXPECT_GT(static_cast<MemoryStore&>(s->store()).saves(), saves) << "saved the moment it was given";
        EXPECT_EQ(video_consent(*s), c.video) << c.button;
        EXPECT_FALSE(s.shown("PrivacyPanel"));
        EXPECT_TRUE(s.shown("ProfilePanel")) << "no profile yet";
        EXPECT_FALSE(s.shown("LoadingPanel"));

        // Every later request of the primary network carries the answer.
        game::AdManager::Instance(*s)->RequestRewardBasedVideo();
        // The accept case is the telling one, as the value has to change from the "1" read before
        // the press; after a rejection it stays "1".
        EXPECT_EQ(last_npa(*s), c.npa) << c.button;
    }
}

TEST(Consent, ALaterStartSkipsTheQuestion) {
    for (int confirmed : {0, 1}) {
        StartupWorld s([&](Store& st) {
            st.set_int("GDPRPenal", 1);
            // A stored refusal counts as answered too, so the panel must stay away although this
            // value is 0.
            st.set_int("AdmobGdpr", 0);
            st.set_int("ProfileConfirm", confirmed);
        });
        EXPECT_FALSE(s.shown("PrivacyPanel")) << confirmed;
        EXPECT_EQ(s.shown("LoadingPanel"), confirmed == 1);
        EXPECT_EQ(s.shown("ProfilePanel"), confirmed == 0);
    }
}

TEST(Consent, ContinueBeforeAnAnswerDoesNothing) {
    StartupWorld s;
    // Calls the method directly, with no button pressed first, so it has to hold back by itself
    // while no answer is stored.
    s->find_component<game::GDPRScript>()->Continue();
    EXPECT_TRUE(s.shown("PrivacyPanel"));
    EXPECT_FALSE(s.shown("ProfilePanel"));
    EXPECT_FALSE(s.shown("LoadingPanel"));
    EXPECT_FALSE(s->store().has_key("GDPRPenal"));
}

TEST(Consent, TheVideoNetworkHearsTheStoredAnswerWhenItStarts) {
    // -1: not answered yet.
    for (int answer : {-1, 0, 1}) {
        StartupWorld s([&](Store& st) {
            if (answer < 0) return;
            st.set_int("GDPRPenal", 1);
            st.set_int("AdmobGdpr", answer);
            st.set_int("ProfileConfirm", 1);
        });
        ASSERT_EQ(video_consent(*s), "<none>") << "a new run's kit starts without it";
        game::AdManager::Instance(*s)->initializeZelkaAds();
        // With nothing stored the network is told "false", the same as after a refusal.
        EXPECT_EQ(video_consent(*s), answer == 1 ? "true" : "false") << answer;
    }
}

TEST(Consent, ThePrivacyPolicyOpensTheConfiguredLink) {
    StartupWorld s;
    ASSERT_TRUE(s.press("PrivacyPolicyBtn"));
    ASSERT_EQ(s->device().opened_urls().size(), 1u);
    EXPECT_EQ(s->device().opened_urls()[0], game::AdManager::Instance(*s)->PrivacyLink);
    EXPECT_TRUE(s.shown("PrivacyPanel")) << "the question stays open";
}

TEST(Consent, TheResetSwitchClearsTheStoreWhenTheScreenIsCreated) {
    sp::testing::TestWorld w;
    w->store().set_int("GDPRPenal", 1);
    // A value unrelated to consent, to show that the reset clears more than the answer.
    w->store().set_int("TotalGoldValue", 900);
    w->begin_build();
    Object& privacy = w->create("PrivacyPanel");
    auto& g = w->create("GDPRScript").add<game::GDPRScript>();
    g.PrivacyPanel = &privacy;
    // Set before end_build, since the checks follow it directly with no frame in between.
    g.resetPrefs = true;
    w->end_build();
    EXPECT_FALSE(w->store().has_key("TotalGoldValue"));
    EXPECT_TRUE(privacy.shown()) << "asked again";
}

}  // namespace
}  // namespace sp::testing
