/*
 * Works out where banners sit in pixels, copies the hub's panels and live banners into an AdScreen
 * for drawing, and turns the player's taps into panel endings. All the state is read from the
 * shared KitHub, so a panel ended here disappears from the next screen() call. AdKitSystem owns
 * the kits, advances their clock before each frame, and gives them a poster that puts callbacks on
 * the next-frame queue. ad_kits() creates that system on first use and returns the same kits
 * afterwards.
 */
#include "services/adkit/ad_kits.h"

#include <algorithm>
#include <cmath>

#include "services/common/next_frame.h"

namespace sp::game::adkit {

PixelRect banner_rect(const ScreenMetrics& screen, SlotSize size, BannerPosition position) {
    PixelRect r;
    // A slot of 320x50 at scale 1.5 becomes 480x75 pixels, while a full-width slot ignores its own
    // width and takes the screen's. On a 1280x720 screen at scale 1, a 320x50 banner at Bottom
    // gets x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670.
    r.w = size.full_width ? screen.width_px : static_cast<int>(std::lround(size.width * screen.scale));
    r.h = static_cast<int>(std::lround(size.height * screen.scale));
    int centre_x = (screen.width_px - r.w) / 2;
    int right = screen.width_px - r.w;
    int bottom = screen.height_px - r.h;
    switch (position) {
        case BannerPosition::Top: r.x = centre_x; r.y = 0; break;
        case BannerPosition::Bottom: r.x = centre_x; r.y = bottom; break;
        case BannerPosition::TopLeft: r.x = 0; r.y = 0; break;
        case BannerPosition::TopRight: r.x = right; r.y = 0; break;
        case BannerPosition::BottomLeft: r.x = 0; r.y = bottom; break;
        case BannerPosition::BottomRight: r.x = right; r.y = bottom; break;
        case BannerPosition::Center: r.x = centre_x; r.y = (screen.height_px - r.h) / 2; break;
    }
    return r;
}

AdScreen AdKits::screen() const {
    AdScreen s;
    screen(s);
    return s;
}

void AdKits::screen(AdScreen& s) const {
    // Asked every frame: entries are filled in place, so their strings keep their room.
    std::size_t panels = 0, banners = 0;
    for (auto& p : hub_.panels()) {
        // The list grows only when this frame has more panels than it already holds; otherwise an
        // old entry is overwritten, so every field must be set below.
        if (panels == s.panels.size()) s.panels.emplace_back();
        AdPanelView& v = s.panels[panels++];
        v.id = p.id;
        v.network = p.network;
        v.kind = p.kind;
        v.source.assign(p.source);
        v.countdown = std::max(0.0f, p.length - p.elapsed);
        // The small tolerance absorbs float rounding in the summed frame times. A rewarded video
        // can be closed at any moment because closing it counts as skipping.
        v.close_available = p.kind == PanelKind::Rewarded || p.elapsed + 1e-6f >= p.length;
    }
    primary_.for_each_live_banner([&](const Banner& b) {
        if (!b.on_screen()) return;
        if (banners == s.banners.size()) s.banners.emplace_back();
        BannerOnScreen& v = s.banners[banners++];
        v.unit.assign(b.unit());
        v.position = b.position();
        v.size = b.size();
        v.rect = banner_rect(hub_.screen, b.size(), b.position());
    });
    // Entries left from a frame with more panels or banners are cut off here, after both lists are
    // filled.
    s.panels.resize(panels);
    s.banners.resize(banners);
}

// Searches from the back, where the topmost panel is. The pointer leads into the hub's own vector,
// so it must not be kept once panels are opened or ended.
const Panel* AdKits::top_of(std::optional<PanelKind> kind) const {
    auto& panels = hub_.panels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (!kind || it->kind == *kind) return &*it;
    return nullptr;
}

bool AdKits::tap_close() {
    const Panel* p = top_of(std::nullopt);
    if (!p) return false;
    if (p->kind == PanelKind::Rewarded) return hub_.end_panel(p->id, PanelEnd::Skipped);
    // The same test as close_available in screen(), so a tap is accepted exactly when the button
    // is offered.
    if (p->elapsed + 1e-6f < p->length) return false;
    return hub_.end_panel(p->id, PanelEnd::Closed);
}

bool AdKits::tap_ad() {
    const Panel* p = top_of(std::nullopt);
    if (!p || !p->on_tap) return false;
    p->on_tap();
    return true;
}

bool AdKits::close_interstitial() {
    const Panel* p = top_of(PanelKind::Interstitial);
    return p && hub_.end_panel(p->id, PanelEnd::Closed);
}

bool AdKits::end_rewarded(VideoResult result) {
    const Panel* p = top_of(PanelKind::Rewarded);
    if (!p) return false;
    PanelEnd how = result == VideoResult::Finished ? PanelEnd::Finished
                   : result == VideoResult::Failed ? PanelEnd::Failed
                                                   : PanelEnd::Skipped;
    return hub_.end_panel(p->id, how);
}

// The poster holds the world by reference, so the world has to outlive these kits.
AdKitSystem::AdKitSystem(World& world) : kits([&world](std::function<void()> fn) { post_next_frame(world, std::move(fn)); }) {}

void AdKitSystem::before_frame(World& world) { kits.advance(world.time().unscaled_time, world.time().unscaled_delta); }

AdKits& ad_kits(World& world) {
    if (auto* s = world.system<AdKitSystem>()) return s->kits;
    // Called for its effect: the queue that the kits post through is in place before their system
    // is added.
    next_frame_system(world);
    return world.add_system(std::make_unique<AdKitSystem>(world)).kits;
}

}  // namespace sp::game::adkit
