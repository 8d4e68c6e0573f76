#include "app/host.h"

#include "app/autopilot/autopilot_run.h"
#include "app/bake_nav_meshes.h"
#include "content/install.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/install.h"
#include "engine/device/device.h"
#include "engine/device/sdl_device.h"
#include "engine/nav/install.h"
#include "engine/physics/install.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/store/data_dir.h"
#include "engine/store/player_store.h"
#include "engine/store/store.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/ui/store_notice.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"
#include "mission/GameController.h"

namespace sp::app {

std::unique_ptr<World> make_world(const Options& options, bool window) {
    auto world = std::make_unique<World>();
    world->random().reseed(options.seed);
    // Meshes baked with the build come first, so a first run on a fresh data folder builds none.
    set_baked_nav_mesh_dirs(baked_nav_mesh_folders());
    if (options.memory_store) {
        world->set_store(std::make_unique<MemoryStore>());
        world->set_analytics(std::make_unique<Analytics>());
        set_nav_mesh_cache_dir({});
    } else {
        std::filesystem::path dir = data_dir(options.data_dir);
        // Built navigation meshes are kept with the player's data, for the next run's first load.
        set_nav_mesh_cache_dir(dir.empty() ? dir : dir / "cache");
        world->set_store(open_player_store(dir));
        // Analytics stay local: a JSON-lines log beside the store.
        world->set_analytics(std::make_unique<Analytics>(dir.empty() ? "" : (dir / "analytics.jsonl").string()));
    }
    if (window) world->set_device(std::make_unique<SdlDevice>());
    else world->set_device(std::make_unique<Device>());
    // Sprite names and sizes are needed headless too (stored profile data keeps sprite names).
    static const bool sprites = (register_generated_sprites(), true);
    (void)sprites;
    world->add_system(std::make_unique<UiSystem>());
    install_store_notice(*world);
    install_touch_controls(*world);
    install_physics(*world);
    install_navigation(*world);
    // Headless runs never touch SDL audio: they record what played.
    if (window) install_window_audio(*world);
    else install_headless_audio(*world);
    content::install(*world);
    if (options.show_fps) game::GameController::showFps = true;
    static const bool autopilot_command = (install_autopilot_session_command(), true);
    (void)autopilot_command;
    return world;
}

}  // namespace sp::app
