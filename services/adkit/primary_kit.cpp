/*
 * Simulates banners, interstitials and one shared rewarded video on top of KitHub. A load goes to
 * the hub, which sets the loading and loaded flags and later calls load_finished; a show of a
 * loaded interstitial or rewarded video uses up that load and opens a hub panel, whose end comes
 * back through a callback. Signals are raised through post_event, never directly from these
 * methods. Banners open no panel and are only flagged as shown. Ad objects must be owned by
 * shared_ptr, since loading and showing rely on shared_from_this.
 */
#include "services/adkit/primary_kit.h"

#include <algorithm>

namespace sp::game::adkit {

namespace {
// Shared by interstitial and rewarded loads that are set to fail.
const LoadError kNoFill{3, "No fill"};

std::string unit_and(const std::string& unit, const Request& r) { return "unit=" + unit + " extras: " + r.describe(); }

// Raises a signal of a kit object in a later frame, if the object is still alive then.
template <class T, class F>
void post_event(KitHub& hub, const std::shared_ptr<T>& self, F raise) {
    // The queued event holds only a weak pointer, so it does not keep an ad alive, and dropping
    // the last owner first silences it. The raise functor is copied into the closure and runs
    // after the caller has returned, so it must capture by value, as the error lambdas do.
    hub.post([weak = std::weak_ptr<T>(self), raise] {
        if (auto s = weak.lock()) raise(*s);
    });
}
}  // namespace

// The owner name prefixes the journal entry: subscribing to a banner's loaded event records
// "banner.subscribe" with the detail "loaded".
AdEvents::AdEvents(CallJournal& journal, const char* owner)
    : on_loaded(journal, kPrimary, owner, "loaded"),
      on_failed_to_load(journal, kPrimary, owner, "failed_to_load"),
      on_opening(journal, kPrimary, owner, "opening"),
      on_closed(journal, kPrimary, owner, "closed"),
      on_left_application(journal, kPrimary, owner, "left_application") {}

// ---------------------------------------------------------------- banner

Banner::Banner(KitHub& hub, std::string unit, SlotSize size, BannerPosition position)
    : AdEvents(hub.journal, "banner"), hub_(hub), unit_(std::move(unit)), size_(size), position_(position) {}

// Banner loads take no notice of the fill settings and are always started as successful.
// start_load clears loaded_, so a banner already on screen disappears until the new load
// completes.
void Banner::load(const Request& request) {
    hub_.journal.record(kPrimary, "banner.load", unit_and(unit_, request));
    hub_.start_load(shared_from_this(), hub_.timing.load_delay, true);
}

void Banner::show() {
    hub_.journal.record(kPrimary, "banner.show", "unit=" + unit_);
    // Only a wish to be visible, so show may come before or after load; on_screen also requires a
    // completed load.
    shown_ = true;
}

void Banner::hide() {
    hub_.journal.record(kPrimary, "banner.hide", "unit=" + unit_);
    shown_ = false;
}

// The hub has already updated loaded_ by now, so on_screen can turn true a little before
// subscribers hear of it.
void Banner::load_finished(bool ok, const LoadError& error) {
    if (ok) post_event(hub_, shared_from_this(), [](Banner& b) { b.on_loaded.raise(); });
    else post_event(hub_, shared_from_this(), [error](Banner& b) { b.on_failed_to_load.raise(error); });
}

// ---------------------------------------------------------------- interstitial

Interstitial::Interstitial(KitHub& hub, std::string unit) : AdEvents(hub.journal, "interstitial"), hub_(hub), unit_(std::move(unit)) {}

void Interstitial::load(const Request& request) {
    // Only a load in flight or a destroyed ad blocks a new load. Loading over an ad that is ready
    // is accepted and makes it unavailable until the new load completes.
    bool ignored = destroyed_ || loading_;
    hub_.journal.record(kPrimary, "interstitial.load", unit_and(unit_, request) + (ignored ? " -> ignored" : ""));
    if (ignored) return;
    // The fill setting is read once, here, so changing it later does not alter a load in flight.
    // With the default timing, Ready succeeds after 0.5 seconds, Slow succeeds after 10 and Fail
    // reports no fill after 0.5.
    switch (hub_.fill.interstitial) {
        case InterstitialFill::Ready: hub_.start_load(shared_from_this(), hub_.timing.load_delay, true); break;
        case InterstitialFill::Slow: hub_.start_load(shared_from_this(), hub_.timing.slow_load_delay, true); break;
        case InterstitialFill::Fail: hub_.start_load(shared_from_this(), hub_.timing.load_delay, false, kNoFill); break;
    }
}

bool Interstitial::is_loaded() {
    // The destroyed check is needed besides loaded_, because a load in flight when destroy is
    // called still completes and sets loaded_ again.
    bool ready = loaded_ && !destroyed_;
    hub_.journal.record(kPrimary, "interstitial.is_loaded", "unit=" + unit_ + (ready ? " -> true" : " -> false"));
    return ready;
}

void Interstitial::show() {
    bool ready = loaded_ && !destroyed_;
    hub_.journal.record(kPrimary, "interstitial.show", "unit=" + unit_ + (ready ? "" : " -> ignored, nothing loaded"));
    if (!ready) return;
    // The load is spent as soon as the panel opens, so a second show is ignored until another load
    // succeeds.
    loaded_ = false;
    // The panel may outlive the ad, so its callbacks hold a weak pointer and touch hub_ through
    // this only after the lock succeeds.
    std::weak_ptr<Interstitial> weak = shared_from_this();
    hub_.open_panel(
        PanelKind::Interstitial, kPrimary, unit_,
        [this, weak](PanelEnd) {
            // destroyed_ is tested when the event is delivered, not when it is posted, so a
            // destroy in between still suppresses it.
            if (auto s = weak.lock()) post_event(hub_, s, [](Interstitial& i) { if (!i.destroyed_) i.on_closed.raise(); });
        },
        [this, weak] {
            if (auto s = weak.lock())
                post_event(hub_, s, [](Interstitial& i) { if (!i.destroyed_) i.on_left_application.raise(); });
        });
    post_event(hub_, shared_from_this(), [](Interstitial& i) { if (!i.destroyed_) i.on_opening.raise(); });
}

void Interstitial::destroy() {
    hub_.journal.record(kPrimary, "interstitial.destroy", "unit=" + unit_);
    // Nothing resets this flag: later loads and shows are journaled but ignored, and events still
    // queued are dropped. A panel already open stays until it is ended through the hub.
    destroyed_ = true;
    loaded_ = false;
}

void Interstitial::load_finished(bool ok, const LoadError& error) {
    if (ok) post_event(hub_, shared_from_this(), [](Interstitial& i) { if (!i.destroyed_) i.on_loaded.raise(); });
    else post_event(hub_, shared_from_this(), [error](Interstitial& i) { if (!i.destroyed_) i.on_failed_to_load.raise(error); });
}

// ---------------------------------------------------------------- rewarded video

RewardedVideo::RewardedVideo(KitHub& hub)
    : on_loaded(hub.journal, kPrimary, "rewarded", "loaded"),
      on_failed_to_load(hub.journal, kPrimary, "rewarded", "failed_to_load"),
      on_opening(hub.journal, kPrimary, "rewarded", "opening"),
      on_rewarded(hub.journal, kPrimary, "rewarded", "rewarded"),
      on_closed(hub.journal, kPrimary, "rewarded", "closed"),
      hub_(hub) {}

void RewardedVideo::load(const Request& request, const std::string& unit) {
    hub_.journal.record(kPrimary, "rewarded.load", unit_and(unit, request) + (loading_ ? " -> ignored, already loading" : ""));
    // An ignored call leaves unit_ alone, so it keeps naming the unit of the load in flight.
    if (loading_) return;
    unit_ = unit;
    bool fill = hub_.fill.rewarded == RewardedFill::Ready;
    hub_.start_load(shared_from_this(), hub_.timing.load_delay, fill, fill ? LoadError{} : kNoFill);
}

bool RewardedVideo::is_loaded() {
    hub_.journal.record(kPrimary, "rewarded.is_loaded", loaded_ ? "-> true" : "-> false");
    return loaded_;
}

void RewardedVideo::show() {
    hub_.journal.record(kPrimary, "rewarded.show", "unit=" + unit_ + (loaded_ ? "" : " -> ignored, nothing loaded"));
    if (!loaded_) return;
    // As with interstitials, one load serves one show.
    loaded_ = false;
    std::weak_ptr<RewardedVideo> weak = shared_from_this();
    hub_.open_panel(PanelKind::Rewarded, kPrimary, unit_, [this, weak](PanelEnd how) {
        auto s = weak.lock();
        if (!s) return;
        // Only a video that ran to its end earns the reward, which is posted ahead of closed. A
        // skipped or failed video posts closed alone, so closed by itself does not mean a reward
        // was given.
        if (how == PanelEnd::Finished)
            post_event(hub_, s, [](RewardedVideo& v) { v.on_rewarded.raise(Reward{"coins", 1.0}); });
        post_event(hub_, s, [](RewardedVideo& v) { v.on_closed.raise(); });
    });
    post_event(hub_, shared_from_this(), [](RewardedVideo& v) { v.on_opening.raise(); });
}

void RewardedVideo::load_finished(bool ok, const LoadError& error) {
    if (ok) post_event(hub_, shared_from_this(), [](RewardedVideo& v) { v.on_loaded.raise(); });
    else post_event(hub_, shared_from_this(), [error](RewardedVideo& v) { v.on_failed_to_load.raise(error); });
}

// ---------------------------------------------------------------- the kit

PrimaryKit::PrimaryKit(KitHub& hub) : hub_(hub), rewarded_(std::make_shared<RewardedVideo>(hub)) {}

void PrimaryKit::initialize() {
    hub_.journal.record(kPrimary, "initialize");
    // Only reported through initialized(); loads and shows in this kit do not depend on it.
    initialized_ = true;
}

// Returns the same object on each call, so subscriptions made earlier remain in place. The kit
// owns it, and the reference is valid only while something still holds that object.
RewardedVideo& PrimaryKit::rewarded_video() {
    hub_.journal.record(kPrimary, "rewarded.get");
    return *rewarded_;
}

std::shared_ptr<Banner> PrimaryKit::create_banner(const std::string& unit, SlotSize size, BannerPosition position) {
    hub_.journal.record(kPrimary, "banner.create",
                        "unit=" + unit + " size=" + describe(size) + " position=" + to_string(position));
    auto b = std::make_shared<Banner>(hub_, unit, size, position);
    // The caller owns the banner and the kit keeps a weak pointer. Clearing expired entries on
    // each creation stops the list from growing as banners come and go.
    std::erase_if(banners_, [](auto& w) { return w.expired(); });
    banners_.push_back(b);
    return b;
}

SlotSize PrimaryKit::anchored_adaptive_size(int width_dp) {
    // Integer division, then the limits: a width of 320 gives 40, raised to 50; 640 gives 80; 1280
    // gives 160, cut to 90.
    SlotSize s{width_dp, std::clamp(width_dp / 8, 50, 90)};
    hub_.journal.record(kPrimary, "banner.adaptive_size", "width=" + std::to_string(width_dp) + " -> " + describe(s));
    return s;
}

float PrimaryKit::device_scale() {
    hub_.journal.record(kPrimary, "device_scale", "-> " + format_number(hub_.screen.scale));
    return hub_.screen.scale;
}

// The kit keeps no pointer to the interstitial, so it lives only as long as the caller or another
// owner holds it.
std::shared_ptr<Interstitial> PrimaryKit::create_interstitial(const std::string& unit) {
    hub_.journal.record(kPrimary, "interstitial.create", "unit=" + unit);
    return std::make_shared<Interstitial>(hub_, unit);
}

// The returned pointers keep their banners alive for as long as the caller holds the list.
std::vector<std::shared_ptr<Banner>> PrimaryKit::live_banners() const {
    std::vector<std::shared_ptr<Banner>> out;
    for (auto& w : banners_)
        if (auto b = w.lock()) out.push_back(b);
    return out;
}

}  // namespace sp::game::adkit
