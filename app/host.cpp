#include "app/host.h"

#include "content/install.h"
#include "engine/analytics/analytics.h"
#include "engine/audio/install.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"

namespace sp::app {

std::unique_ptr<World> make_world(const Options& options) {
    auto world = std::make_unique<World>();
    world->random().reseed(options.seed);
    world->set_store(std::make_unique<MemoryStore>());
    world->set_device(std::make_unique<Device>());
    world->set_analytics(std::make_unique<Analytics>());
    world->add_system(std::make_unique<UiSystem>());
    // The window back end swaps in SDL output; headless runs record what played.
    install_headless_audio(*world);
    content::install(*world);
    return world;
}

}  // namespace sp::app
