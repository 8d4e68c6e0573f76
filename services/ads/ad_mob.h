#pragma once
// Our wrapper around the primary network's banner and interstitial objects: requests, the
// interstitial's show rule, and its reload after a close or a failed load.

#include <functional>
#include <memory>
#include <string>

#include "services/adkit/primary_kit.h"

namespace sp::game {

class AdMob {
public:
    static constexpr int kMaxInterstitialReloads = 20;

    // `consent` builds a request that carries the player's consent answer.
    AdMob(adkit::PrimaryKit& kit, std::function<adkit::Request()> consent);

    std::shared_ptr<adkit::Banner> bannerView;
    std::shared_ptr<adkit::Banner> bannerView02;
    std::shared_ptr<adkit::Banner> bannerViewRectangle;
    std::shared_ptr<adkit::Interstitial> interstitial;
    bool interstitialShowed = false;
    bool interstitialStopped = false;
    int interstitialFailedCounter = 0;
    std::string interstitialID;

    // An empty ad unit requests nothing.
    void RequestBanner(const std::string& adID, adkit::SlotSize adSize, adkit::BannerPosition adPosition);
    void RequestBanner02(const std::string& adID, adkit::SlotSize adSize, adkit::BannerPosition adPosition);
    void RequestBannerRectangle(const std::string& adID, adkit::SlotSize adSize, adkit::BannerPosition adPosition);
    void RequestInterstitial(const std::string& adID);
    void ReinitializeIterstitial();
    adkit::Request createAdRequest() const;
    bool ShowInterstitial();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const adkit::LoadError& args);
    void HandleAdOpened();
    void HandleAdClosing();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const adkit::LoadError& args);
    void HandleInterstitialOpened();
    void HandleInterstitialClosing();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

private:
    std::shared_ptr<adkit::Banner> new_banner(const std::string& adID, adkit::SlotSize size, adkit::BannerPosition position);
    void destroy_interstitial();
    adkit::PrimaryKit& kit_;
    std::function<adkit::Request()> consent_;
};

}  // namespace sp::game
