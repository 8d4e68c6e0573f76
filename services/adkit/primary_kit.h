#pragma once
// The simulated kit of the primary ad network: banners, interstitials and the rewarded video.
// Events reach subscribers through the hub's poster, in a later frame.

#include <memory>
#include <string>
#include <vector>

#include "services/adkit/kit_hub.h"

namespace sp::game::adkit {

inline constexpr const char* kPrimary = "primary";

// The events banners and interstitials share.
struct AdEvents {
    AdEvents(CallJournal& journal, const char* owner);
    Signal<> on_loaded;
    Signal<LoadError> on_failed_to_load;
    Signal<> on_opening;
    Signal<> on_closed;
    Signal<> on_left_application;
};

class Banner : public LoadTarget, public AdEvents, public std::enable_shared_from_this<Banner> {
public:
    Banner(KitHub& hub, std::string unit, SlotSize size, BannerPosition position);

    void load(const Request& request);
    void show();
    void hide();

    const std::string& unit() const { return unit_; }
    SlotSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    // A shown banner appears once its load has succeeded.
    bool on_screen() const { return shown_ && loaded_; }

private:
    void load_finished(bool ok, const LoadError& error) override;
    KitHub& hub_;
    std::string unit_;
    SlotSize size_;
    BannerPosition position_;
    bool shown_ = false;
};

class Interstitial : public LoadTarget, public AdEvents, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(KitHub& hub, std::string unit);

    void load(const Request& request);
    bool is_loaded();
    // Shows the loaded ad full screen; one load serves one show.
    void show();
    void destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& unit() const { return unit_; }

private:
    void load_finished(bool ok, const LoadError& error) override;
    KitHub& hub_;
    std::string unit_;
    bool destroyed_ = false;
};

class RewardedVideo : public LoadTarget, public std::enable_shared_from_this<RewardedVideo> {
public:
    explicit RewardedVideo(KitHub& hub);

    Signal<> on_loaded;
    Signal<LoadError> on_failed_to_load;
    Signal<> on_opening;
    Signal<Reward> on_rewarded;
    Signal<> on_closed;

    void load(const Request& request, const std::string& unit);
    bool is_loaded();
    void show();

private:
    void load_finished(bool ok, const LoadError& error) override;
    KitHub& hub_;
    std::string unit_;
};

class PrimaryKit {
public:
    explicit PrimaryKit(KitHub& hub);

    void initialize();
    bool initialized() const { return initialized_; }
    RewardedVideo& rewarded_video();

    std::shared_ptr<Banner> create_banner(const std::string& unit, SlotSize size, BannerPosition position);
    // The anchored adaptive size for the current (landscape) orientation at a width in
    // device-independent units: the full width, a height of width / 8 kept within 50 to 90.
    SlotSize anchored_adaptive_size(int width_dp);
    float device_scale();

    std::shared_ptr<Interstitial> create_interstitial(const std::string& unit);

    // Banners still held by someone, oldest first.
    std::vector<std::shared_ptr<Banner>> live_banners() const;
    // The same without building a list (asked every frame).
    template <class F>
    void for_each_live_banner(F&& f) const {
        for (auto& w : banners_)
            if (auto b = w.lock()) f(*b);
    }

private:
    KitHub& hub_;
    bool initialized_ = false;
    std::shared_ptr<RewardedVideo> rewarded_;
    std::vector<std::weak_ptr<Banner>> banners_;
};

}  // namespace sp::game::adkit
