/*
 * Checks which analytics channel an event reaches, how the start-up dependency check turns
 * collection on, and what a failing service leaves in the log. Both channels record into one list,
 * each entry tagged with a service name such as "custom", and the tests filter that list to tell
 * them apart. Device memory is set before the manager is created, and two frames then run so that
 * the check can be asked for and answered. The last test stands apart and only compares built
 * event names.
 */
#include <gtest/gtest.h>

#include "engine/analytics/analytics.h"
#include "services/analytics/events.h"
#include "tests/services/ads/ad_fixture.h"

namespace sp::game::testing {
namespace {

// An event-log service whose dependency check fails and whose sends raise errors.
class BrokenEventLog : public Analytics {
public:
    // Reports no result, and the test using this class expects the status Unavailable after two
    // frames.
    void check_dependencies() override {}
    // The message matters: the test looks for it in the log after "Exception Generated".
    void log_event(const std::string&) override { throw std::runtime_error("transport down"); }
};

struct AnalyticsChannels : AdWorld {
    // Keeps the recorded order and repeats, so comparing the result with a vector also catches a
    // duplicate or swapped event.
    std::vector<std::string> sent(const std::string& service) const {
        std::vector<std::string> out;
        for (auto& e : w.world->analytics().events())
            if (e.service == service) out.push_back(e.name);
        return out;
    }
};

TEST_F(AnalyticsChannels, TheEventLogIsUsedOnlyAbove1000Mb) {
    // The two sizes sit on either side of the limit: exactly 1000 MB must still count as too
    // little.
    for (int mb : {1000, 1001}) {
        sp::testing::TestWorld world;
        world->device().override_memory_mb(mb);
        world->begin_build();
        world->create("AdManager").add<AdManager>().apply(basic_settings());
        world->end_build();
        world.frames(2);
        send_logged_event(*world, "lvl_3_Failed");
        int custom = 0, eventlog = 0;
        // Adds 1 for a matching name and 0 otherwise; an entry not tagged "custom" goes to the
        // eventlog count. At 1001 MB both counts end at 1.
        for (auto& e : world->analytics().events()) (e.service == "custom" ? custom : eventlog) += e.name == "lvl_3_Failed";
        EXPECT_EQ(custom, 1) << mb << " MB";
        EXPECT_EQ(eventlog, mb > 1000 ? 1 : 0) << mb << " MB";
        EXPECT_EQ(AdManager::_instance->dependencyStatus(),
                  mb > 1000 ? DependencyStatus::Available : DependencyStatus::Unavailable) << mb << " MB";
    }
}

TEST_F(AnalyticsChannels, StartUpSwitchesCollectionOnOnceTheCheckCompletes) {
    w->device().override_memory_mb(4096);
    AdManagerSettings s = basic_settings();
    s.isDebugLog = true;
    make_manager(s);
    // Switched off by hand after the manager exists, so the true seen later must have been set
    // during the frames below.
    w->analytics().set_collection_enabled(false);
    w.frames(1);  // setup asks for the check
    EXPECT_FALSE(w->analytics().collection_enabled()) << "the answer comes in a later frame";
    w.frames(1);
    EXPECT_TRUE(w->analytics().collection_enabled());
    EXPECT_EQ(log_count("Enabling data collection."), 1);
}

TEST_F(AnalyticsChannels, AFailingEventLogNeverStopsPlayAndTheCustomEventStillGoesOut) {
    // Swapped in before the manager is made, so start-up already meets this service. Only two
    // methods are overridden, so custom events are still recorded by the inherited part.
    w->set_analytics(std::make_unique<BrokenEventLog>());
    w->device().override_memory_mb(4096);
    AdManagerSettings s = basic_settings();
    s.isDebugLog = true;
    make_manager(s);
    w.frames(2);
    EXPECT_EQ(AdManager::_instance->dependencyStatus(), DependencyStatus::Unavailable);
    EXPECT_FALSE(w->analytics().collection_enabled()) << "collection stays off after a failed check";
    EXPECT_EQ(log_count("Could not resolve all event log dependencies: Unavailable"), 1);

    EXPECT_NO_THROW(AdManager::_instance->LogEvent("lvl_GameStarted"));
    EXPECT_EQ(sent("custom"), std::vector<std::string>{"lvl_GameStarted"});
    EXPECT_EQ(log_count("Exception Generated transport down"), 1);
    EXPECT_EQ(log_count("Logging an Event: lvl_GameStarted"), 0);

    AdManager::_instance->isDebugLog = false;
    // Without this the lines of the first failure would still be there, and the empty log below
    // would prove nothing.
    log::clear_lines();
    AdManager::_instance->LogEvent("lvl_GameStarted");
    EXPECT_TRUE(log::peek_lines().empty()) << "quiet without the debug switch";
}

TEST_F(AnalyticsChannels, SentWithTheDebugSwitchALoggedEventIsLogged) {
    w->device().override_memory_mb(4096);
    AdManagerSettings s = basic_settings();
    s.isDebugLog = true;
    start(s);
    send_logged_event(*w, events::level_selected(12));
    send_custom_event(*w, events::user_started_level(12));
    EXPECT_EQ(sent("eventlog"), std::vector<std::string>{"lvl_Level12_Selected"});
    // The logged event goes to both channels and the custom one to a single channel, hence two
    // entries here against one above.
    EXPECT_EQ(sent("custom"), (std::vector<std::string>{"lvl_Level12_Selected", "User Started Level # 12"}));
    EXPECT_EQ(log_count("Logging an Event: lvl_Level12_Selected"), 1);
}

TEST(AnalyticsEventNames, NumbersGoInWithoutExtraSpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {events::level_selected(5), "lvl_Level5_Selected"},
        {events::level_failed(7), "lvl_7_Failed"},
        {events::level_restarted(18), "lvl_18_Restarted"},
        {events::level_completed(1), "lvl_1_Completed"},
        {events::user_started_level(3), "User Started Level # 3"},
        {events::user_has_started_level(4), "User has Started 4 Level"},
        {events::game_over_on_level(9), "Game Over On 9 : Level"},
        {events::user_has_completed_level(10), "User has Completed 10 : Level"},
        {events::coins_earned_by_ad(2), "User Earned Coins by watching Ad on Level : 2 Complete"},
    };
    for (auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

}  // namespace
}  // namespace sp::game::testing
