#pragma once
// What the simulated ad networks put on screen, as ordinary UI widgets on a top canvas kept
// across scenes: the full-screen "Advertisement" panel with its countdown and close button, and
// banners at their rectangles. The window draws them like any other widget; headless runs see
// them in snapshots.

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "services/adkit/ad_kits.h"

namespace sp {
class Label;
}

namespace sp::game::adkit {

struct AdScreen;

class AdOverlay : public Component {
    SP_COMPONENT(AdOverlay)
public:
    // The panel's close (interstitial, once offered) or skip (rewarded video) button.
    void Close();
    // A tap on the ad itself.
    void TapAd();
    static void register_operations(OperationTable& t) {
        SP_OP(t, AdOverlay, Close);
        SP_OP(t, AdOverlay, TapAd);
    }

    // Shows the kits' current screen.
    void sync();

private:
    void build();
    void publish_safe_area(const AdScreen& s, const Rect& screen);
    Object* panel_ = nullptr;
    Object* close_ = nullptr;
    sp::Label* close_text_ = nullptr;
    sp::Label* countdown_ = nullptr;
    sp::Label* source_ = nullptr;
    Object* banner_root_ = nullptr;
    std::vector<Object*> banners_;
    std::vector<Rect> taken_ = std::vector<Rect>(8);
    AdScreen screen_;  // refilled each frame
};

// Keeps the overlay in step with the kits after every frame.
class AdOverlaySystem : public WorldSystem {
public:
    void after_frame(World& world) override;

private:
    Ref<AdOverlay> overlay_;
};

void install_ad_overlay(World& world);

}  // namespace sp::game::adkit
