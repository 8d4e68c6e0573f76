#include "content/install.h"

#include "content/startup_scene.h"
#include "engine/core/paths.h"
#include "services/ads/ad_session_commands.h"
#include "services/ads/ad_settings.h"

namespace sp::content {

void install(World& world) {
    static const bool registered = [] {
        // Bad settings stop start-up here, with the file and the field named.
        game::load_ad_settings(content_path("ads.json").string());
        game::install_ad_session_commands();
        register_startup_scene();
        return true;
    }();
    (void)registered;
    (void)world;
}

}  // namespace sp::content
