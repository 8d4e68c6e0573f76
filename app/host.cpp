#include "app/host.h"

#include "content/install.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/install.h"
#include "engine/device/device.h"
#include "engine/device/sdl_device.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"

namespace sp::app {

std::unique_ptr<World> make_world(const Options& options, bool window) {
    auto world = std::make_unique<World>();
    world->random().reseed(options.seed);
    world->set_store(std::make_unique<MemoryStore>());
    if (window) world->set_device(std::make_unique<SdlDevice>());
    else world->set_device(std::make_unique<Device>());
    world->set_analytics(std::make_unique<Analytics>());
    world->add_system(std::make_unique<UiSystem>());
    // Headless runs never touch SDL audio: they record what played.
    if (window) install_window_audio(*world);
    else install_headless_audio(*world);
    content::install(*world);
    return world;
}

}  // namespace sp::app
