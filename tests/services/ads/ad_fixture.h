#pragma once
// A headless world with one ad manager, built the way a scene builder builds it, and helpers to
// read what it did through the kits' journal and the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/adkit/ad_kits.h"
#include "services/ads/ad_manager.h"
#include "tests/support/test_world.h"

namespace sp::game::testing {

inline AdSequence sequence(std::vector<AdNetwork> networks, AdNetwork failOver = AdNetwork::EMPTY, bool skipFirst = false) {
    AdSequence s;
    s.adSequence = std::move(networks);
    s.failOver = failOver;
    s.skipFirst = skipFirst;
    return s;
}

// Every identifier set, no main banner, one plain interstitial sequence.
inline AdManagerSettings basic_settings() {
    AdManagerSettings s;
    s.aSAdmobBannerID = "main";
    s.aSAdmobBannerID02 = "second";
    s.aSAdmobRectangleBannerID = "rect";
    s.aSAdmobInterstitialID = "inter";
    s.aSAdmobRewardedID = "rewarded";
    s.aSZelkaAdsID = "video-app";
    s.adSequences = {sequence({AdNetwork::ADMOBINTERSTITIAL})};
    return s;
}

struct AdWorld : ::testing::Test {
    sp::testing::TestWorld w;
    adkit::AdKits& kits = adkit::ad_kits(*w);
    AdManager* manager = nullptr;

    AdManager& make_manager(const AdManagerSettings& settings, const std::string& name = "AdManager") {
        w->begin_build();
        auto& m = w->create(name).add<AdManager>();
        m.apply(settings);
        w->end_build();
        return m;
    }
    // Creates the manager and runs its setup (its first frame).
    AdManager& start(const AdManagerSettings& settings = basic_settings()) {
        manager = &make_manager(settings);
        w.frames(1);
        return *manager;
    }

    // Loads the interstitial ahead of the first request, so that request can show it.
    void preload_interstitial() {
        manager->initAdNetwork(AdNetwork::ADMOBINTERSTITIAL);
        w.seconds(1.0f);
    }

    int calls(const std::string& call) const {
        auto& all = kits.journal().calls();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto& c) { return c.call == call; }));
    }
    std::vector<adkit::KitCall> calls_named(const std::string& call) const {
        std::vector<adkit::KitCall> out;
        for (auto& c : kits.journal().calls())
            if (c.call == call) out.push_back(c);
        return out;
    }
    static int log_count(const std::string& line) {
        auto lines = log::peek_lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.ends_with(": " + line); }));
    }
    std::string last_result() const { return manager->requests().back().result; }
    int gold() const { return w.world->store().get_int("TotalGoldValue", 5000); }
};

}  // namespace sp::game::testing
