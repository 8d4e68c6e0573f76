/*
 * Decides which ad to show at each moment of the game and pays the player for rewarded videos.
 * ShowSequence picks the next network from a configured list, tries it, falls back to another if
 * it can't show, and records the outcome. Finished videos from either network end in
 * RewardedAdReward, which updates the mission total, the stored balance and the labels. One
 * instance serves all scenes: on_create sets up the ad requests, on_start connects the rewarded
 * video, and initialize copies the ad ids once before anything uses them. Callbacks hold a Ref to
 * the manager, so one arriving after its destruction does nothing.
 */
#include "services/ads/ad_manager.h"

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/core/statics.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "names/store_keys.h"
#include "services/analytics/events.h"
#include "services/consent/consent.h"
#include "names/tags.h"

namespace sp::game {

Ref<AdManager> AdManager::_instance;
int AdManager::counterfordoubler = 0;
SP_STATIC(AdManager, _instance);
SP_STATIC(AdManager, counterfordoubler);

namespace {

// ShowSequence records each outcome; past this many, the oldest is dropped.
constexpr std::size_t kRequestRecordLimit = 1000;
// The level named in an event when no level selection is linked (what an unset selection holds).
constexpr int kNoLevel = -1;

adkit::SlotSize standard_size(BannerSize s) {
    switch (s) {
        case BannerSize::MediumRectangle: return adkit::sizes::kMediumRectangle;
        case BannerSize::IABBanner: return adkit::sizes::kIabBanner;
        case BannerSize::Leaderboard: return adkit::sizes::kLeaderboard;
        case BannerSize::SmartBanner: return adkit::sizes::kSmartBanner;
        // AdaptiveBanner also ends here, but its caller replaces the size with a computed one.
        default: return adkit::sizes::kBanner;
    }
}

// The second and the rectangle banner are asked for each time they are shown while not up, then
// shown (the view is read after the asking, which makes it); hidden, they may be shown again.
template <class Ask>
void show_once(bool& showing, Ask ask, const std::shared_ptr<adkit::Banner>& view) {
    // The flag keeps repeated show calls from requesting another banner while one is up.
    if (showing) return;
    ask();
    if (view) view->show();
    showing = true;
}
void hide_shown(bool& showing, const std::shared_ptr<adkit::Banner>& view) {
    // Without a view there is nothing to hide, and the flag is left as it was.
    if (!view) return;
    view->hide();
    showing = false;
}

void survive_scene_loads(Object& o) {
    if (o.parent()) o.set_parent(nullptr);  // only root objects outlive a load
    o.keep_across_loads();
}

}  // namespace

void AdManager::register_operations(OperationTable& t) {
    SP_OP(t, AdManager, ShowBanner);
    SP_OP(t, AdManager, HideBanner);
    SP_OP(t, AdManager, ShowBanner02);
    SP_OP(t, AdManager, HideBanner02);
    SP_OP(t, AdManager, ShowAdmobBannerRectangle);
    SP_OP(t, AdManager, HideAdmobBannerRectangle);
    SP_OP(t, AdManager, RewardedAdReward);
    SP_OP(t, AdManager, LogEvent);
}

// Installs the kits in the world if this is the first use.
adkit::AdKits& AdManager::kits() const { return adkit::ad_kits(world()); }

// ---------------------------------------------------------------- lifecycle

AdManager* AdManager::Instance(World& world) {
    // Looks for a manager in the world when none has registered itself, and then keeps it across
    // loads as on_create would. The result is null if the world has none.
    if (!_instance)
        if (auto* found = world.find_component<AdManager>()) {
            _instance = found;
            survive_scene_loads(found->object());
        }
    AdManager* m = _instance.get();
    if (m) m->initialize();
    return m;
}

void AdManager::on_create() {
    counterfordoubler = 0;
    // Made before initialize(), which may request a banner through it. Consent is passed as a
    // function, not a value, so that it can be read when a request is made.
    adMob = std::make_unique<AdMob>(kits().primary(), [this] { return consent_request(); });
    if (!_instance) {
        _instance = this;
        initialize();
        survive_scene_loads(object());
    } else if (_instance.get() != this) {
        // A later scene brought its own copy: the first one stays the service.
        world().destroy(object());
    }
}

void AdManager::on_start() {
    _instance = this;
    initialize();
    survive_scene_loads(object());

    auto& primary = kits().primary();
    primary.initialize();
    // Must precede RequestRewardBasedVideo(), which returns without loading while this pointer is
    // null.
    rewardBasedVideo = &primary.rewarded_video();
    RequestRewardBasedVideo();
    // The video belongs to the kit and can outlive this manager, so the handlers hold a Ref and
    // check it instead of capturing this.
    Ref<AdManager> self(this);
    rewardBasedVideo->on_rewarded.subscribe([self, video = rewardBasedVideo](const adkit::Reward& r) {
        if (auto* m = self.get()) m->HandleRewardBasedVideoRewarded(*video, r);
    });
    rewardBasedVideo->on_closed.subscribe([self, video = rewardBasedVideo] {
        if (auto* m = self.get()) m->HandleRewardBasedVideoClosed(*video);
    });

    // The same memory limit applies in LogEvent, so devices below it neither start the event log
    // nor write to it.
    if (world().device().system_memory_mb() >= kMinEventLogMemoryMb) StartEventLogAnalytics();

    RateLink = isAmazon ? RateLinkAmazon : RateLinkAndroid;
    MoreLink = isAmazon ? MoreLinkAmazon : MoreLinkAndroid;
    Ad1Link = Ad1LinkAndroid;
    Ad2Link = Ad2LinkAndroid;
    PrivacyLink = PrivacyPLink;
}

// Reached from Instance, on_create and on_start; whichever comes first does the work. The ids are
// copied before the banner is requested because the request reads bannerID.
void AdManager::initialize() {
    log::info_text("initialize called...");
    if (initialized) return;
    bannerID = aSAdmobBannerID;
    bannerID02 = aSAdmobBannerID02;
    interstitialID = aSAdmobInterstitialID;
    zelkaAdsID = aSZelkaAdsID;
    if (admobBanner) initializeAdmobBanner();
    initialized = true;
}

// ---------------------------------------------------------------- consent

adkit::Request AdManager::consent_request() const {
    adkit::Request r;
    // Read from the store for each request, so a changed answer takes effect with the next ad
    // requested.
    r.extras.emplace("npa", npa_value(world().store()));
    return r;
}

// ---------------------------------------------------------------- banners

void AdManager::initializeAdmobBanner() {
    // The banner is requested once; later calls keep the first size and position.
    if (initAdmobBanner) return;
    adkit::SlotSize size = standard_size(admobBannerSize);
    if (admobBannerSize == BannerSize::AdaptiveBanner) {
        auto& screen = kits().screen_metrics();
        // A safe width of 0 means the platform reports none, so the full width is used.
        int width_px = screen.safe_width_px > 0 ? screen.safe_width_px : screen.width_px;
        float scale = kits().primary().device_scale();
        // Converts pixels to device-independent units, treating a scale of zero or less as 1 to
        // avoid dividing by zero. For example, 1280 pixels at scale 2 give 640 units, for which
        // the kit's rule of width / 8 yields a height of 80.
        int width_dp = static_cast<int>(width_px / (scale > 0.0f ? scale : 1.0f));
        size = kits().primary().anchored_adaptive_size(width_dp);
    }
    adMob->RequestBanner(bannerID, size, admobBannerPosition);
    initAdmobBanner = true;
}

void AdManager::ShowBanner() {
    if (!admobBanner || !adMob->bannerView) return;
    initializeAdmobBanner();
    adMob->bannerView->show();
}

void AdManager::HideBanner() {
    if (adMob->bannerView) adMob->bannerView->hide();
}

void AdManager::initializeAdmobBanner02() {
    adMob->RequestBanner02(bannerID02, adkit::sizes::kBanner, admobBannerPosition02);
}

void AdManager::ShowBanner02() {
    show_once(isShowingBanner02, [this] { initializeAdmobBanner02(); }, adMob->bannerView02);
}

void AdManager::HideBanner02() { hide_shown(isShowingBanner02, adMob->bannerView02); }

void AdManager::initializeAdmobBannerRectangle() {
    adMob->RequestBannerRectangle(aSAdmobRectangleBannerID, adkit::sizes::kMediumRectangle, admobBannerRectanglePosition);
}

void AdManager::ShowAdmobBannerRectangle() {
    show_once(isShowingRectangle, [this] { initializeAdmobBannerRectangle(); }, adMob->bannerViewRectangle);
}

void AdManager::HideAdmobBannerRectangle() { hide_shown(isShowingRectangle, adMob->bannerViewRectangle); }

// ---------------------------------------------------------------- sequences

void AdManager::record(AdRequestRecord r) {
    if (requests_.size() >= kRequestRecordLimit) requests_.erase(requests_.begin());
    requests_.push_back(std::move(r));
}

// Each call leaves exactly one record, whether the ad was ignored, held back, skipped or
// attempted. Only an attempt moves the sequence's count on.
void AdManager::ShowSequence(int sequenceId) {
    // A negative number would index before the first sequence; it is ignored like one past the last.
    if (sequenceId < 0 || sequenceId > static_cast<int>(adSequences.size()) - 1) {
        record({sequenceId, "", "ignored", "", false});
        return;
    }
    // One full-screen ad at a time: a moment that comes while one is up passes without an ad,
    // and its sequence does not move on.
    if (!kits().hub().panels().empty()) {
        record({sequenceId, "", "busy", "", false});
        return;
    }
    // Remembered for ShowDefaultFailover, even if the sequence turns out to be empty.
    currentSeqNum_ = sequenceId;
    AdSequence& s = adSequences[sequenceId];
    if (s.adSequence.empty()) {
        record({sequenceId, "", "ignored", "", false});
        return;
    }
    const int length = static_cast<int>(s.adSequence.size());
    // The remainder is taken twice because in C++ it keeps the sign of a negative count: with
    // length 3, a count of -1 gives -1, then 2, then 2, a valid index.
    AdNetwork network = s.adSequence[((s.Count() % length) + length) % length];
    // The record names the network whose turn it was, although no ad is tried.
    if (s.skipFirst && s.IsFirst()) {
        record({sequenceId, to_string(network), "skipped", "", false});
        return;
    }
    // The count moves before the ad is tried, so a network that can't show still uses up its turn.
    // With three entries the counts run 0, 1, 2, 0.
    s.Count((s.Count() + 1) % length);
    log::debug("ad sequence {}: count {}", sequenceId, s.Count());
    log::debug("{}", to_string(network));

    AdRequestRecord r{sequenceId, to_string(network), "", "", false};
    bool shown = showAdNetwork(network);
    r.result = network == AdNetwork::EMPTY ? "empty" : shown ? "shown" : "not shown";
    // Falling back to the network that has just failed would only repeat the attempt, so that case
    // is passed over. EMPTY reports true and therefore never triggers the fallback.
    if (!shown && network != s.failOver) {
        r.failOver = to_string(s.failOver);
        r.failOverShown = showAdNetwork(s.failOver);
    }
    record(std::move(r));
}

// Returns whether the moment is settled: true when an ad was started or when the entry is
// deliberately EMPTY.
bool AdManager::showAdNetwork(AdNetwork currNetwork) {
    switch (currNetwork) {
        case AdNetwork::ADMOBINTERSTITIAL: return ShowAdmobInterstitial();
        case AdNetwork::ZELKAADS: return ShowZelkaAds();
        case AdNetwork::ADMOBREWARDEDVIDEO: return ShowAdmobRewardedVideo();
        case AdNetwork::ZELKAADSREWARDEDVIDEO: return ShowZelkaRewardedVideo(kRewardedPlacement);
        case AdNetwork::EMPTY: return true;
    }
    return true;
}

void AdManager::ShowFailover(AdNetwork current, AdNetwork failOver) {
    if (current != failOver) showAdNetwork(failOver);
}

void AdManager::ShowDefaultFailover(AdNetwork current) {
    // The remembered number is range-checked because it may not name an existing sequence.
    if (currentSeqNum_ >= 0 && currentSeqNum_ < static_cast<int>(adSequences.size()))
        ShowFailover(current, adSequences[currentSeqNum_].failOver);
}

// Prepares a network without showing anything. Both ZELKAADS kinds share one kit and so one
// initialisation.
void AdManager::initAdNetwork(AdNetwork adNetwork) {
    switch (adNetwork) {
        case AdNetwork::ADMOBINTERSTITIAL: initializeAdmobInterstitial(); break;
        case AdNetwork::ZELKAADS:
        case AdNetwork::ZELKAADSREWARDEDVIDEO: initializeZelkaAds(); break;
        case AdNetwork::ADMOBREWARDEDVIDEO: RequestRewardBasedVideo(); break;
        case AdNetwork::EMPTY: break;
    }
}

// ---------------------------------------------------------------- one network

void AdManager::initializeAdmobInterstitial() {
    // Guards the first request only; repeated calls return without asking again.
    if (initAdmobInterstitial) return;
    adMob->RequestInterstitial(interstitialID);
    initAdmobInterstitial = true;
}

bool AdManager::ShowAdmobInterstitial() {
    // Returning false lets ShowSequence try its fallback.
    if (interstitialID.empty()) return false;  // no interstitials configured
    initializeAdmobInterstitial();
    return adMob->ShowInterstitial();
}

void AdManager::initializeZelkaAds() {
    if (zelkaAdsID.empty()) return;  // no video network configured
    auto& video = kits().video();
    // The consent answer is sent only together with the initialisation, so it goes out once per
    // kit and not at each ad.
    if (video.is_supported() && !video.is_initialized()) {
        video.initialize(zelkaAdsID);
        // A new run's kit has not heard an earlier run's answer; before any answer it is a no.
        send_video_consent(video, world().store());
    }
}

bool AdManager::ShowZelkaAds() {
    initializeZelkaAds();
    auto& video = kits().video();
    // Readiness is asked for the default placement, the same one that show() without arguments
    // plays.
    if (!video.is_supported() || !video.is_ready()) return false;
    video.show();
    return true;
}

bool AdManager::ShowZelkaRewardedVideo(const std::string& zone) {
    Ref<AdManager> self(this);
    // The result arrives in a later frame, when the manager may be gone, hence the Ref.
    auto callback = [self](adkit::VideoResult result) {
        if (auto* m = self.get()) m->AdCallbackhandler(result);
    };
    auto& video = kits().video();
    if (!video.is_ready(zone)) return false;
    video.show(zone, callback);
    return true;
}

bool AdManager::ShowAdmobRewardedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
        rewardBasedVideo->show();
        return true;
    }
    // Nothing is loaded yet, so a video is requested for a later moment and this one is reported
    // as not shown, leaving the fallback to fill it.
    RequestRewardBasedVideo();
    return false;
}

void AdManager::RequestRewardBasedVideo() {
    // The pointer is null until on_start has run, and an empty id means no rewarded ads are
    // configured.
    if (!rewardBasedVideo || aSAdmobRewardedID.empty()) return;
    rewardBasedVideo->load(consent_request(), aSAdmobRewardedID);
}

// ---------------------------------------------------------------- rewards

void AdManager::AdCallbackhandler(adkit::VideoResult result) {
    // Only a video watched to the end pays; the other two results are just logged.
    switch (result) {
        case adkit::VideoResult::Failed: log::info_text("I swear this has never happened to me before"); break;
        case adkit::VideoResult::Skipped: log::info_text("Ad skipped. Son, I am dissapointed in you"); break;
        case adkit::VideoResult::Finished:
            RewardedAdReward();
            log::info_text("Ad Finished. Rewarding player...");
            break;
    }
}

// The kit's own reward type and amount are ignored; the payment comes from the game's state in
// RewardedAdReward.
void AdManager::HandleRewardBasedVideoRewarded(const adkit::RewardedVideo&, const adkit::Reward&) { RewardedAdReward(); }

// Loads the next video as soon as this one closes, whether it was watched or skipped.
void AdManager::HandleRewardBasedVideoClosed(const adkit::RewardedVideo&) { RequestRewardBasedVideo(); }

void AdManager::add_coins(int coins) {
    Store& store = world().store();
    // The sum stops at the limit of int instead of wrapping round, so a huge balance can't turn
    // negative.
    int balance = saturating_add(keys::read(store, keys::TotalGoldValue), coins);
    keys::write(store, keys::TotalGoldValue, balance);
    // An unlinked flag counts as not complete, so the menu label is updated in that case.
    bool mission_complete = links.isLevelComplete && *links.isLevelComplete;
    if (!mission_complete)
        if (Label* label = links.menuCoinLabel.first_or(nullptr)) label->set_text(std::to_string(balance));
    // The completion screen shows what the store holds once a doubling is paid.
    if (mission_complete)
        if (Label* label = links.missionCoinLabel.first_or(nullptr)) label->set_text(std::to_string(balance));
}

// Both networks' finished videos arrive here. A pending doubling is paid first, then a pending
// menu offer is settled, and a video that serves both pays only the doubling.
void AdManager::RewardedAdReward() {
    counterfordoubler += 1;

    // The doubling needs the mission's reward counter; without one (another scene) it waits.
    ScoreCounterLink counter = links.scoreCounter.first_or(ScoreCounterLink{});
    bool doubled = false;
    // All three conditions are needed: the flag is linked, a doubling is pending, and there is a
    // total to double. Otherwise the flag stays set for a later video.
    if (links.Completex2Reward && *links.Completex2Reward && counter.total) {
        doubled = true;
        send_custom_event(world(), events::coins_earned_by_ad(links.selectedLevel ? *links.selectedLevel : kNoLevel));
        if (Object* x2 = world().find_with_tag(tags::DoubleReward))
            if (auto* button = x2->get<Button>()) button->interactable = counterfordoubler < 3 || counterfordoubler > 5;
        // The total is read before it is changed. With 150 earned, reward is 150 and the total
        // becomes 300; half of that, 150, goes to the stored balance, while the label and
        // TotalGold show 300.
        int reward = *counter.total;
        if (links.x2Reward) *links.x2Reward = reward;
        *counter.total += reward;
        if (counter.ScoreText) counter.ScoreText->set_text(std::to_string(*counter.total));
        add_coins(*counter.total / 2);
        if (links.TotalGold) *links.TotalGold = *counter.total;
        *links.Completex2Reward = false;
    }

    // The menu's coin offer pays for the one video it asked for; a doubling video supersedes it.
    Store& store = world().store();
    if (keys::read(store, keys::RewardType) == kCoinRewardType) {
        // Cleared even when the doubling was paid, so that the offer can't pay again on the next
        // video.
        keys::write(store, keys::RewardType, "");
        if (!doubled) add_coins(kMenuCoinReward);
    }
}

// ---------------------------------------------------------------- analytics

void AdManager::StartEventLogAnalytics() {
    Ref<AdManager> self(this);
    // The status arrives through a callback, so dependencyStatus_ keeps its earlier value until
    // then.
    start_event_log_analytics(world(), isDebugLog, [self](DependencyStatus status) {
        if (auto* m = self.get()) m->dependencyStatus_ = status;
    });
}

void AdManager::LogEvent(const std::string& name) {
    Analytics& analytics = world().analytics();
    // Sent on every device; only the event log below depends on memory.
    analytics.custom_event(name);
    if (world().device().system_memory_mb() < kMinEventLogMemoryMb) return;
    // A failure in the event log must not reach the game code that reported the event, so every
    // exception stops here and is mentioned only when isDebugLog is set.
    try {
        analytics.log_event(name);
        if (isDebugLog) log::info_text("Logging an Event: " + name);
    } catch (const std::exception& e) {
        if (isDebugLog) log::error_text(std::string("Exception Generated ") + e.what());
    } catch (...) {
        if (isDebugLog) log::error_text("Exception Generated (unknown error)");
    }
}

}  // namespace sp::game
