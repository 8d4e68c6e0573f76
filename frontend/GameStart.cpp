/*
 * Reports the launch, sets up the device and then moves on by timed steps: on_start schedules
 * VideoClosed, which schedules Level to load the menu. The first start ever is remembered in the
 * store, the start of this process in a static flag. When either MainUI flag is set, the timed
 * chain is not started.
 */
#include "frontend/GameStart.h"
#include "frontend/loadmenu.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "frontend/MainUI.h"
#include "frontend/loading_screens.h"
#include "names/scenes.h"
#include "names/store_keys.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/events.h"

namespace sp::game {

bool GameStart::userStartedTheGame = false;
SP_STATIC(GameStart, userStartedTheGame);

void GameStart::on_create() {
    Store& store = world().store();
    if (keys::read(store, keys::isFirstTime) == 0) {
        log::info_text("isFirstTime");
        send_custom_event(world(), events::kUserStartedGameFirstTime);
        keys::write(store, keys::isFirstTime, 1);
    }
    // The static outlives the scene, so returning here in the same process does not report the
    // opening again.
    if (!userStartedTheGame) {
        log::info_text("Game Opened");
        send_custom_event(world(), events::kGameOpened);
        userStartedTheGame = true;
    }
}

void GameStart::on_start() {
    Device& device = world().device();
    device.set_screen_sleep_timeout(-1);
    device.set_target_frame_rate(kTargetFrameRate);
    if (device.system_memory_mb() < kSmallDeviceMb) device.set_texture_limit(kSmallDeviceTextureLimit);
    if (MainUI::isNextPressed || MainUI::isHomePressed) {
        show(loading, true);
        return;
    }
    schedule(SP_OP_NAME(GameStart, VideoClosed), 3.0f);
}

void GameStart::VideoClosed() {
    show(loading, true);
    if (AdManager* m = AdManager::Instance(world())) m->ShowSequence(0);
    // Level follows in 3 s, and the bar is asked to finish by 3 - 0.25 = 2.75 s.
    schedule(SP_OP_NAME(GameStart, Level), kMenuDelay);
    // The asset bar runs at its own slower pace; it is full a moment before the menu replaces it.
    if (loadmenu* bar = world().find_component<loadmenu>()) bar->FinishBy(kMenuDelay - kFullBarShown);
}

void GameStart::Level() { world().load_scene_if_built(scenes::Menu.index, "GameStart"); }

}  // namespace sp::game
