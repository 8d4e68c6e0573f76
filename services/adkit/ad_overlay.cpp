/*
 * Draws the simulated ads as widgets and keeps them in step with the kits. After each frame
 * AdOverlaySystem creates the overlay if needed and calls sync(), which sends the screen size to
 * the kits, reads back their AdScreen, and updates the panel and a reusable pool of banner
 * objects. It then publishes the space the banners occupy, so that other canvases can avoid it.
 * Taps travel the other way, through Close and TapAd into the kits, and their effect shows at a
 * later sync.
 */
#include "services/adkit/ad_overlay.h"

#include <algorithm>
#include <string_view>
#include <cmath>
#include <string>

#include "engine/ui/widgets.h"
#include "services/adkit/ad_kits.h"
#include "names/palette.h"

namespace sp::game::adkit {

namespace {

constexpr int kOverlayOrder = 1000;  // above every scene's canvases: an ad takes the taps
// Banners up to this high (the standard, leaderboard and adaptive sizes) are edge strips.
constexpr float kStripBannerHeight = 120.0f;
constexpr std::string_view kBannerPrefix = "Ad  ";

Object& node(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) {
    Object& o = w.create(name, &parent);
    o.add<RectLayout>().place(a, x, y, width, height);
    return o;
}

// The box is 1.6 times the font size high, so a 40-unit title gets 64 units.
Label& text(World& w, const std::string& name, Object& parent, Anchor a, float y, float size, const std::string& t) {
    Object& o = node(w, name, parent, a, 0, y, 900, size * 1.6f);
    auto& l = o.add<Label>();
    l.text = t;
    l.font_size = size;
    return l;
}

}  // namespace

// Creates the widgets once; sync() calls it while panel_ is still null. The panel starts inactive
// and is switched on when the kits report one.
void AdOverlay::build() {
    World& w = world();
    // Banners first, so a full-screen ad and its close button draw over them.
    banner_root_ = &w.create("AdBanners", &object());
    banner_root_->add<RectLayout>().stretch();
    panel_ = &w.create("AdPanel", &object());
    panel_->add<RectLayout>().stretch();
    panel_->add<Image>().color = palette::with_alpha(palette::Backdrop, 0.97f);
    // The button is on the panel itself, so the whole backdrop acts as the ad, with the close
    // button as a child on top of it.
    panel_->add<Button>().bind(*this, "TapAd");
    text(w, "AdPanelTitle", *panel_, Anchor::Top, 60, 40, AdScreen::kPanelTitle);
    source_ = &text(w, "AdPanelSource", *panel_, Anchor::Center, -20, 24, "");
    countdown_ = &text(w, "AdPanelCountdown", *panel_, Anchor::Bottom, 60, 24, "");
    close_ = &node(w, "AdCloseBtn", *panel_, Anchor::TopRight, 32, 32, 200, 88);
    auto& img = close_->add<Image>();
    img.color = palette::Amber;
    img.corner_radius = 12;
    close_->add<Button>().bind(*this, "Close");
    close_text_ = &add_caption(*close_, "AdCloseBtnText");
    close_text_->color = palette::Card;
    panel_->set_active(false);
}

void AdOverlay::sync() {
    if (!panel_) build();
    AdKitSystem* system = world().system<AdKitSystem>();
    if (!system) return;
    AdKits& kits = system->kits;
    ScreenMetrics& metrics = kits.screen_metrics();
    Rect screen = ui_screen();
    // Banners are placed in the interface's reference pixels, like every other widget.
    metrics.width_px = metrics.safe_width_px = static_cast<int>(screen.w);
    // The metrics must be written before kits.screen() runs, because banner_rect() computes its
    // rectangles from them.
    metrics.height_px = static_cast<int>(screen.h);
    // At scale 1 a 320x50 slot covers 320x50 reference pixels.
    metrics.scale = 1.0f;

    AdScreen& s = screen_;
    kits.screen(s);
    const AdPanelView* top = s.top();
    panel_->set_active(top != nullptr);
    if (top) {
        bool rewarded = top->kind == PanelKind::Rewarded;
        // Rounded up, so 2.1 seconds left reads as 3 and the text reaches 0 only when the time is
        // used up.
        int seconds = static_cast<int>(std::ceil(top->countdown));
        source_->text = top->source.empty() ? std::string(top->network) : top->source;
        countdown_->text = rewarded ? "Reward in " + std::to_string(seconds) + " s"
                                    : (top->close_available ? "" : "Close in " + std::to_string(seconds) + " s");
        close_->set_active(top->close_available);
        close_text_->text = rewarded ? "SKIP" : "CLOSE";
    }
    // The pool only grows. Entry i serves whichever banner is i-th this frame, and surplus entries
    // are switched off below, not destroyed.
    while (banners_.size() < s.banners.size()) {
        Object& b = world().create("AdBanner" + std::to_string(banners_.size()), banner_root_);
        b.add<RectLayout>();
        b.add<Image>().color = palette::SecondaryButton;
        add_caption(b, "AdBannerText" + std::to_string(banners_.size())).font_size = 16;
        banners_.push_back(&b);
    }
    for (std::size_t i = 0; i < banners_.size(); ++i) {
        Object* b = banners_[i];
        bool on = i < s.banners.size();
        b->set_active(on);
        if (!on) continue;
        const PixelRect& r = s.banners[i].rect;
        auto* layout = b->get<RectLayout>();
        // With both anchors on the same corner, the offsets are plain edge positions: a 320x50
        // banner at (480, 670) runs from there to (800, 720).
        layout->anchor_min = layout->anchor_max = {0.0f, 0.0f};
        layout->offset_min = {static_cast<float>(r.x), static_cast<float>(r.y)};
        layout->offset_max = {static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)};
        // Written only when the unit changes: the caption stays put while its banner does.
        std::string& caption = b->children().front()->get<Label>()->text;
        const std::string& unit = s.banners[i].unit;
        // The length is compared first, which also guarantees that the caption reaches past the
        // prefix; std::string::compare throws when its start lies beyond the end.
        if (caption.size() != kBannerPrefix.size() + unit.size() || caption.compare(kBannerPrefix.size(), unit.size(), unit) != 0) {
            caption.assign(kBannerPrefix);
            caption.append(unit);
        }
    }
    publish_safe_area(s, screen);
}

// Sorts the banners into edge strips, which widen the top or bottom margin, and other rectangles,
// which are passed on as they are. It runs on each sync that reaches its end, so the margins
// return to zero once the banners are gone.
void AdOverlay::publish_safe_area(const AdScreen& s, const Rect& screen) {
    float top = 0, bottom = 0;
    // Clearing keeps the capacity given at construction. Rectangles are added only while they fit
    // in it, so the list never reallocates and further ones are left out.
    taken_.clear();
    for (const BannerOnScreen& b : s.banners) {
        Rect r{static_cast<float>(b.rect.x), static_cast<float>(b.rect.y), static_cast<float>(b.rect.w),
               static_cast<float>(b.rect.h)};
        // A strip banner along an edge moves every canvas off it; a big one is stepped around.
        bool strip = r.h <= kStripBannerHeight;
        // Several strips on one edge count by the deepest, not by their sum. A 50-high strip at y
        // = 670 on a 720-high screen gives a bottom margin of 50.
        if (strip && r.y <= 0.0f) top = std::max(top, r.y + r.h);
        else if (strip && r.y + r.h >= screen.h) bottom = std::max(bottom, screen.h - r.y);
        else if (taken_.size() < taken_.capacity()) taken_.push_back(r);
    }
    set_ui_safe_area(top, bottom, taken_.data(), taken_.size());
}

void AdOverlay::Close() {
    if (auto* system = world().system<AdKitSystem>()) system->kits.tap_close();
}

void AdOverlay::TapAd() {
    if (auto* system = world().system<AdKitSystem>()) system->kits.tap_ad();
}

void AdOverlaySystem::after_frame(World& world) {
    if (!world.system<AdKitSystem>()) return;  // nothing asked for an ad yet
    // Built on the first frame after the kits exist, and again if the reference has become empty.
    if (!overlay_) {
        Object& root = world.create("AdOverlay");
        root.keep_across_loads();
        auto& canvas = root.add<Canvas>();
        canvas.order = kOverlayOrder;
        canvas.safe_area = false;  // it draws the banners the safe area leaves room for
        root.add<RectLayout>().stretch();
        overlay_ = &root.add<AdOverlay>();
    }
    overlay_->sync();
}

void install_ad_overlay(World& world) {
    // Repeated calls are harmless, since a second system would draw a second overlay.
    if (!world.system<AdOverlaySystem>()) world.add_system(std::make_unique<AdOverlaySystem>());
}

}  // namespace sp::game::adkit
