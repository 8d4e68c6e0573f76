/*
 * Runs two routines side by side: one fills the bar on a timer, the other waits, shows the banner
 * and loads the scene. Both write the same bar, but the timed fill is over before load progress
 * takes it.
 */
#include "frontend/LoadLevel.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "frontend/loading_screens.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

void LoadLevel::on_start() {
    start_routine(LoadScene(kMaxLoadingTime));
    start_routine(LoadingProgress(kMaxLoadingTime));
}

Routine LoadLevel::LoadScene(float maxLoadingTime) {
    co_await seconds(3.0f);
    if (AdManager* m = AdManager::Instance(world())) m->ShowAdmobBannerRectangle();
    // The waits add up: 3 s and then 4 s, so loading begins at 7 s.
    co_await seconds(maxLoadingTime);
    const std::string name = LevelName.size() > 1 ? LevelName[1] : "";
    async_ = world().load_scene_async_if_built(name, "LoadLevel");
    // Without a load there is nothing to poll.
    if (!async_) co_return;
    while (!async_->done) {
        if (Image* bar = loadingBar.get()) bar->set_fill(async_->progress);
        co_await next_frame();
    }
}

Routine LoadLevel::LoadingProgress(float maxLoadingTime) {
    return fill_bar(world(), LoadingBarView{loadingBar, Loadingpercent}, maxLoadingTime);
}

}  // namespace sp::game
