#pragma once
// The single ad service of the game. It lives for the whole run; callers ask it for the next ad
// of a numbered sequence (0: interstitial moments, 1: pause, 2: rewarded video) and for banners,
// and it pays the rewards of completed rewarded videos.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "services/adkit/ad_kits.h"
#include "services/ads/ad_mob.h"
#include "services/ads/ad_settings.h"
#include "services/ads/reward_links.h"
#include "services/analytics/event_log_startup.h"

namespace sp::game {

// One sequence request as it happened, for scripted-session snapshots.
struct AdRequestRecord {
    int sequence = 0;
    std::string network;   // the entry chosen ("" when the request was ignored)
    std::string result;    // "ignored", "busy" (a full-screen ad was up), "skipped", "empty", "shown" or "not shown"
    std::string failOver;  // the failover tried, if any
    bool failOverShown = false;
};

class AdManager : public Component, public AdManagerSettings {
    SP_COMPONENT(AdManager)
public:
    static constexpr int kMenuCoinReward = 300;
    static constexpr const char* kCoinRewardType = "CoinReward";  // "RewardType" after the menu's coin offer
    static constexpr int kMinEventLogMemoryMb = 1001;  // the event log needs more than 1000 MB
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    // Class-level state.
    static Ref<AdManager> _instance;
    static int counterfordoubler;
    // The manager (the first one in the scene when none is set yet); null when there is none.
    // Every access runs initialize(), as every caller expects the manager ready.
    static AdManager* Instance(World& world);

    // Starts from the settings loaded at start-up; a builder or test may replace them before the
    // object is created.
    AdManager() : AdManagerSettings(ad_settings()) {}
    void apply(const AdManagerSettings& settings) { static_cast<AdManagerSettings&>(*this) = settings; }

    // What the reward payout touches in the mission and menu scenes.
    RewardLinks links;

    // Links resolved at start.
    std::string RateLink, MoreLink, Ad1Link, Ad2Link, PrivacyLink;

    std::unique_ptr<AdMob> adMob;

    void ShowSequence(int sequenceId);
    bool showAdNetwork(AdNetwork currNetwork);
    void ShowFailover(AdNetwork current, AdNetwork failOver);
    void ShowDefaultFailover(AdNetwork current);
    void initAdNetwork(AdNetwork adNetwork);

    bool ShowAdmobInterstitial();
    bool ShowZelkaAds();
    bool ShowAdmobRewardedVideo();
    bool ShowZelkaRewardedVideo(const std::string& zone);

    void ShowBanner();
    void HideBanner();
    void ShowBanner02();
    void HideBanner02();
    void ShowAdmobBannerRectangle();
    void HideAdmobBannerRectangle();

    void initialize();
    void initializeAdmobBanner();
    void initializeAdmobBanner02();
    void initializeAdmobBannerRectangle();
    void initializeAdmobInterstitial();
    void initializeZelkaAds();
    void RequestRewardBasedVideo();

    void AdCallbackhandler(adkit::VideoResult result);
    void RewardedAdReward();
    void HandleRewardBasedVideoRewarded(const adkit::RewardedVideo& sender, const adkit::Reward& args);
    void HandleRewardBasedVideoClosed(const adkit::RewardedVideo& sender);

    // The analytics start-up step.
    void StartEventLogAnalytics();
    void LogEvent(const std::string& name);

    DependencyStatus dependencyStatus() const { return dependencyStatus_; }
    int currentSeqNum() const { return currentSeqNum_; }
    const std::vector<AdRequestRecord>& requests() const { return requests_; }

    void on_create() override;
    void on_start() override;
    static void register_operations(OperationTable& t);

private:
    adkit::AdKits& kits() const;
    adkit::Request consent_request() const;
    void add_coins(int coins);
    void record(AdRequestRecord r);

    DependencyStatus dependencyStatus_ = DependencyStatus::Unavailable;
    int currentSeqNum_ = 0;
    bool isShowingBanner02 = false;
    bool isShowingRectangle = false;
    adkit::RewardedVideo* rewardBasedVideo = nullptr;
    bool initialized = false;
    std::string bannerID, bannerID02, interstitialID, zelkaAdsID;  // working copies
    bool initAdmobBanner = false;
    bool initAdmobInterstitial = false;
    std::vector<AdRequestRecord> requests_;
};

}  // namespace sp::game
