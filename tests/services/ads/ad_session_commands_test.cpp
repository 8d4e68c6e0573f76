/*
 * Runs the ad commands of the session script without the script runner. The fixture looks a
 * command up in the registry, checks its fields and executes it, while the tests move time
 * themselves between commands. State is read back through the same registry's sections, so the
 * tests see the JSON a session would report. The commands must be installed first, which SetUp
 * does for each test.
 */
#include "tests/services/ads/ad_fixture.h"

#include "engine/session/registry.h"
#include "services/ads/ad_session_commands.h"

namespace sp::game::testing {
namespace {

using nlohmann::json;

struct AdSessionCommands : AdWorld {
    int line = 0;
    void SetUp() override { install_ad_session_commands(); }

    // One script line, checked against the command's declared fields as the runner does.
    void run(const json& command) {
        ++line;
        const auto* spec = session::Registry::instance().command(command.at("do").get<std::string>());
        ASSERT_NE(spec, nullptr) << command.dump();
        // A key the command did not declare fails here, before the command runs.
        for (auto& [key, _] : command.items())
            ASSERT_TRUE(key == "do" || spec->fields.count(key)) << "undeclared field " << key;
        session::CommandContext c{*w, command, line, {}};  // no command of ours runs frames
        spec->run(c);
    }
    // Folds the journal into the screen section under "calls", so one object answers both kinds of
    // question.
    json snapshot() {
        auto& sections = session::Registry::instance().sections();
        json s = sections.at("ad_screen")(*w);
        s["calls"] = sections.at("ads")(*w);
        return s;
    }
};

TEST_F(AdSessionCommands, ThreeRequestsOfSequenceZeroSkipThenShowThroughTheFailoverThenTheInterstitial) {
    // Uses the shipped settings, so a change to sequence 0 in that file can break the expectations
    // below.
    start(read_ad_settings(std::string(SP_SOURCE_DIR) + "/content/ads.json"));
    run({{"do", "ads"}, {"interstitial", "ready"}, {"rewarded", "ready"}, {"video", "ready"}});
    run({{"do", "ad_request"}, {"sequence", 0}});
    w.seconds(1.0f);
    run({{"do", "ad_request"}, {"sequence", 0}});
    w.seconds(1.0f);
    // Closes the failover's video panel from the second request, so the third leaves just one
    // panel on screen.
    run({{"do", "ad_close"}});
    w.seconds(1.0f);
    run({{"do", "ad_request"}, {"sequence", 0}});

    json ads = snapshot();
    json requests = ads["requests"];
    ASSERT_EQ(requests.size(), 3u) << ads.dump(2);
    // A skip tries no network, so the entry has no failOver key; the equality would catch one.
    EXPECT_EQ(requests[0], (json{{"sequence", 0}, {"network", "ADMOBINTERSTITIAL"}, {"result", "skipped"}}));
    EXPECT_EQ(requests[1]["result"], "not shown") << "the first interstitial load has only just started";
    EXPECT_EQ(requests[1]["failOver"], (json{{"network", "ZELKAADS"}, {"shown", true}}));
    EXPECT_EQ(requests[2]["result"], "shown");

    std::vector<std::string> interstitial_calls;
    // Subscriptions are left out, so the list holds just the steps that move the interstitial
    // along.
    for (auto& c : ads["calls"])
        if (c["call"].get<std::string>().starts_with("interstitial.") && c["call"] != "interstitial.subscribe")
            interstitial_calls.push_back(c["call"]);
    // The second request creates, loads and finds it not ready; the third asks again and shows it.
    EXPECT_EQ(interstitial_calls, (std::vector<std::string>{"interstitial.create", "interstitial.load", "interstitial.is_loaded",
                                                            "interstitial.is_loaded", "interstitial.show"}));
    ASSERT_EQ(ads["panels"].size(), 1u);
    EXPECT_EQ(ads["panels"][0]["title"], "Advertisement");
    EXPECT_EQ(ads["panels"][0]["network"], "primary");
    EXPECT_EQ(ads["panels"][0]["close_available"], false);
    EXPECT_EQ(ads["banners"].size(), 0u) << "no scene asked for a banner";
}

TEST_F(AdSessionCommands, AdResultEndsTheRewardedVideoOnScreen) {
    AdManagerSettings s = basic_settings();
    s.adSequences = {sequence({AdNetwork::ADMOBREWARDEDVIDEO})};
    start(s);
    // The rewarded video requested at setup needs this time to load, or the request would have
    // nothing to show.
    w.seconds(1.0f);
    w->store().set_string("RewardType", "CoinReward");
    run({{"do", "ad_request"}, {"sequence", 0}});
    run({{"do", "ad_result"}, {"result", "finished"}});
    w.frames(1);
    EXPECT_EQ(gold(), 5300);
    EXPECT_TRUE(snapshot()["panels"].empty());
}

TEST_F(AdSessionCommands, BadInputIsAScriptError) {
    start();
    // Every field used here is declared, so the error has to come from the command itself and not
    // from the check in run().
    const json bad[] = {
        {{"do", "ads"}, {"interstitial", "sometimes"}},
        {{"do", "ads"}, {"video", 1}},
        {{"do", "ad_result"}, {"result", "won"}},
        {{"do", "ad_result"}, {"result", "finished"}},  // nothing on screen
        {{"do", "ad_close"}},                           // nothing on screen
        {{"do", "ad_request"}, {"sequence", "0"}},
        {{"do", "ad_request"}},
    };
    for (const json& c : bad) EXPECT_THROW(run(c), session::ScriptError) << c.dump();
    // The first bad line tried to change this value, and it still has its starting setting.
    EXPECT_STREQ(adkit::to_string(kits.fill().interstitial), "ready") << "a rejected line changes nothing";
}

}  // namespace
}  // namespace sp::game::testing
