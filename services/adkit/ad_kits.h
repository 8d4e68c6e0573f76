#pragma once
// Both simulated ad network kits with their shared hub, what they put on screen, and the player's
// actions on it. The window back end draws `screen()` and calls the actions; headless runs only
// record.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "services/adkit/primary_kit.h"
#include "services/adkit/video_kit.h"

namespace sp::game::adkit {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A full-screen "Advertisement" panel.
struct AdPanelView {
    std::uint64_t id = 0;
    const char* network = kPrimary;
    PanelKind kind = PanelKind::Interstitial;
    std::string source;
    // Interstitial: seconds until the close button appears; rewarded: seconds of video left.
    float countdown = 0.0f;
    bool close_available = false;
};

struct BannerOnScreen {
    std::string unit;
    BannerPosition position = BannerPosition::Top;
    SlotSize size;  // device-independent units
    PixelRect rect;  // screen pixels, origin top-left
};

struct AdScreen {
    std::vector<AdPanelView> panels;  // back to front
    std::vector<BannerOnScreen> banners;
    static constexpr const char* kPanelTitle = "Advertisement";
    const AdPanelView* top() const { return panels.empty() ? nullptr : &panels.back(); }
};

// Where a banner of this size sits on the screen.
PixelRect banner_rect(const ScreenMetrics& screen, SlotSize size, BannerPosition position);

class AdKits {
public:
    explicit AdKits(KitHub::Poster post) : hub_(std::move(post)), primary_(hub_), video_(hub_) {}
    AdKits(const AdKits&) = delete;
    AdKits& operator=(const AdKits&) = delete;

    PrimaryKit& primary() { return primary_; }
    VideoKit& video() { return video_; }
    KitHub& hub() { return hub_; }
    const CallJournal& journal() const { return hub_.journal; }
    Fill& fill() { return hub_.fill; }
    Timing& timing() { return hub_.timing; }
    ScreenMetrics& screen_metrics() { return hub_.screen; }

    void advance(double unscaled_now, float unscaled_dt) { hub_.advance(unscaled_now, unscaled_dt); }
    AdScreen screen() const;
    // The same into `out`, reusing its lists (the overlay asks every frame).
    void screen(AdScreen& out) const;

    // The player's actions on the topmost panel. Close: an interstitial once its close button is
    // up; a rewarded video at any time, which skips it. Tap: the ad itself (leaves the game).
    bool tap_close();
    bool tap_ad();
    // Scripted sessions: end the topmost panel of a kind at once, whatever its countdown says.
    bool close_interstitial();
    bool end_rewarded(VideoResult result);

private:
    const Panel* top_of(std::optional<PanelKind> kind) const;
    KitHub hub_;
    PrimaryKit primary_;
    VideoKit video_;
};

// The world's kits, installed (with the next-frame queue they deliver through) on first use.
// Their clock is the world's unscaled time.
AdKits& ad_kits(World& world);

class AdKitSystem : public WorldSystem {
public:
    explicit AdKitSystem(World& world);
    void before_frame(World& world) override;
    AdKits kits;
};

}  // namespace sp::game::adkit
