#include "content/install.h"

#include "combat/install.h"
#include "content/menu_scene.h"
#include "content/mission_scene.h"
#include "content/startup_scene.h"
#include "content/test_arena.h"
#include "engine/core/paths.h"
#include "engine/ui/ui_session_commands.h"
#include "framework/session_commands.h"
#include "services/adkit/ad_overlay.h"
#include "services/ads/ad_session_commands.h"
#include "services/ads/ad_settings.h"

namespace sp::content {

void install(World& world) {
    // Read once: bad settings stop start-up here, with the file and the field named.
    static const bool settings = (game::load_ad_settings(content_path("ads.json").string()), true);
    (void)settings;
    // Every registration below replaces its own entry, so it runs on each install: a registry
    // emptied between tests is filled again as at start.
    game::install_ad_session_commands();
    register_startup_scene();
    register_menu_scene();
    game::install_combat();
    register_mission_scene();
    // A small arena of the shooter framework (build index 9) for trying soldiers and props.
    register_test_arena();
    fw::install_session_commands();
    install_ui_session_commands();
    game::adkit::install_ad_overlay(world);
}

}  // namespace sp::content
