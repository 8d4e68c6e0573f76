/*
 * Creates banners and interstitials through the primary kit and loads each with a request carrying
 * the consent answer. Banners are requested, stored and then shown or hidden by the caller. The
 * interstitial runs in a cycle: request, load, show once, and request again after it closes or
 * fails to load. Two flags guard showing: one is cleared by each new request, the other is set for
 * good after too many failures. The event handlers hold a plain this, so the object must outlive
 * the ads it created.
 */
#include "services/ads/ad_mob.h"

#include "engine/core/log.h"

namespace sp::game {

AdMob::AdMob(adkit::PrimaryKit& kit, std::function<adkit::Request()> consent) : kit_(kit), consent_(std::move(consent)) {}

adkit::Request AdMob::createAdRequest() const {
    // Asked for on each request, never cached. Without a callback the request starts out empty and
    // carries only the colour extra.
    adkit::Request r = consent_ ? consent_() : adkit::Request{};
    r.extras["color_bg"] = "9B30FF";
    return r;
}

std::shared_ptr<adkit::Banner> AdMob::new_banner(const std::string& adID, adkit::SlotSize size, adkit::BannerPosition position) {
    // The null result is how an empty id requests nothing: the callers then keep the view they
    // had.
    if (adID.empty()) return nullptr;
    return kit_.create_banner(adID, size, position);
}

void AdMob::RequestBanner(const std::string& adID, adkit::SlotSize adSize, adkit::BannerPosition adPosition) {
    auto banner = new_banner(adID, adSize, adPosition);
    if (!banner) return;
    bannerView = banner;
    // Subscribed before load(), so a result that arrives during the call is not missed. on_closed
    // feeds two handlers, one for closing and one for closed.
    banner->on_loaded.subscribe([this] { HandleAdLoaded(); });
    banner->on_failed_to_load.subscribe([this](const adkit::LoadError& e) { HandleAdFailedToLoad(e); });
    banner->on_opening.subscribe([this] { HandleAdOpened(); });
    banner->on_closed.subscribe([this] { HandleAdClosing(); });
    banner->on_closed.subscribe([this] { HandleAdClosed(); });
    banner->on_left_application.subscribe([this] { HandleAdLeftApplication(); });
    banner->load(createAdRequest());
}

void AdMob::RequestBanner02(const std::string& adID, adkit::SlotSize adSize, adkit::BannerPosition adPosition) {
    if (auto banner = new_banner(adID, adSize, adPosition)) {
        bannerView02 = banner;
        banner->load(createAdRequest());
    }
}

void AdMob::RequestBannerRectangle(const std::string& adID, adkit::SlotSize adSize, adkit::BannerPosition adPosition) {
    if (auto banner = new_banner(adID, adSize, adPosition)) {
        bannerViewRectangle = banner;
        banner->load(createAdRequest());
    }
}

void AdMob::RequestInterstitial(const std::string& adID) {
    // Kept for ReinitializeIterstitial, which passes this very member back in; assigning it to
    // itself leaves it unchanged.
    interstitialID = adID;
    // A new request makes showing possible again; it does not lift interstitialStopped.
    interstitialShowed = false;
    if (adID.empty()) {
        interstitial.reset();
        return;
    }
    interstitial = kit_.create_interstitial(adID);
    auto& i = *interstitial;
    i.on_loaded.subscribe([this] { HandleInterstitialLoaded(); });
    i.on_failed_to_load.subscribe([this](const adkit::LoadError& e) { HandleInterstitialFailedToLoad(e); });
    i.on_opening.subscribe([this] { HandleInterstitialOpened(); });
    i.on_closed.subscribe([this] { HandleInterstitialClosing(); });
    i.on_closed.subscribe([this] { HandleInterstitialClosed(); });
    i.on_left_application.subscribe([this] { HandleInterstitialLeftApplication(); });
    i.load(createAdRequest());
}

void AdMob::destroy_interstitial() {
    if (interstitial) interstitial->destroy();
}

void AdMob::ReinitializeIterstitial() {
    // The old ad is destroyed before its replacement is created, and the id of the last request is
    // reused. With an empty id no interstitial is left.
    destroy_interstitial();
    RequestInterstitial(interstitialID);
}

bool AdMob::ShowInterstitial() {
    // Once shown, an interstitial is refused until a new request clears the flag. The stop flag
    // refuses even one that is loaded.
    if (interstitialShowed || interstitialStopped) {
        log::info_text("Interstitial already showed");
        return false;
    }
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
        interstitialShowed = true;
        return true;
    }
    log::info_text("Interstitial is not ready yet.");
    return false;
}

void AdMob::HandleAdLoaded() { log::info_text("HandleAdLoaded event received."); }
void AdMob::HandleAdFailedToLoad(const adkit::LoadError& args) {
    log::info_text("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdMob::HandleAdOpened() { log::info_text("HandleAdOpened event received"); }
void AdMob::HandleAdClosing() { log::info_text("HandleAdClosing event received"); }
void AdMob::HandleAdClosed() { log::info_text("HandleAdClosed event received"); }
void AdMob::HandleAdLeftApplication() { log::info_text("HandleAdLeftApplication event received"); }

void AdMob::HandleInterstitialLoaded() { log::info_text("HandleInterstitialLoaded event received."); }

void AdMob::HandleInterstitialFailedToLoad(const adkit::LoadError& args) {
    log::info_text("HandleInterstitialFailedToLoad event received with message: " + args.message);
    log::info("interstitial load error: code {}, message \"{}\"", args.code, args.message);
    // The comparison uses the count before this failure: failures 1 to 20 see 0 to 19 and reload,
    // and the 21st sees 20 and stops. A successful load does not reset the counter, so the
    // failures need not be consecutive.
    int before = interstitialFailedCounter++;
    if (before >= kMaxInterstitialReloads) {
        // The 21st failure: give interstitials up for the rest of the run.
        interstitialStopped = true;
        return;
    }
    ReinitializeIterstitial();
}

void AdMob::HandleInterstitialOpened() { log::info_text("HandleInterstitialOpened event received"); }
void AdMob::HandleInterstitialClosing() { log::info_text("HandleInterstitialClosing event received"); }

void AdMob::HandleInterstitialClosed() {
    log::info_text("HandleInterstitialClosed event received");
    // Loads the next interstitial straight away, so it has the time until the next request to get
    // ready; this also clears the shown flag.
    ReinitializeIterstitial();
}

void AdMob::HandleInterstitialLeftApplication() { log::info_text("HandleInterstitialLeftApplication event received"); }

}  // namespace sp::game
