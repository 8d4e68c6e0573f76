/*
 * Shows the rectangle banner and fills a bar whenever the panel is enabled, then hides both.
 */
#include "frontend/LoadingAd.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frontend/loading_screens.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

namespace {
// Takes the operation as a member pointer, so showing and hiding share one test for a missing
// manager.
void rectangle_banner(World& w, void (AdManager::*op)()) {
    if (AdManager* m = AdManager::Instance(w)) (m->*op)();
}
}  // namespace

void LoadingAd::on_enable() {
    // Shown again, the panel starts from an empty bar.
    stop_all_routines();
    // Both routines get the same time; a shorter one for LoadingProgress would close the panel
    // before the bar is full.
    start_routine(LoadBar(kSeconds, false));
    start_routine(LoadingProgress(kSeconds));
    rectangle_banner(world(), &AdManager::ShowAdmobBannerRectangle);
}

Routine LoadingAd::LoadBar(float maxLoadingTime, bool) {
    return fill_bar(world(), LoadingBarView{loadingBar, Loadingpercent}, maxLoadingTime);
}

Routine LoadingAd::LoadingProgress(float maxLoadingTime) {
    co_await seconds(maxLoadingTime);
    rectangle_banner(world(), &AdManager::HideAdmobBannerRectangle);
    object().set_active(false);
}

}  // namespace sp::game
