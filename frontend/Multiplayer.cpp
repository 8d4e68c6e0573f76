/*
 * Chains two timed steps from on_enable: Loading after 11 s, then MultiplayerMode 2 s later, which
 * asks for the ads and loads the mission about 13 s in.
 */
#include "frontend/Multiplayer.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "names/scenes.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

namespace {
constexpr int kMissionScene = scenes::Mission.index;
}

void Multiplayer::on_enable() { schedule(SP_OP_NAME(Multiplayer, Loading), 11.0f); }

void Multiplayer::Loading() {
    // The sprite is changed before the panel is shown, so the old picture does not appear first.
    if (LoadingPanel) {
        if (Image* img = LoadingPanel->get<Image>()) img->sprite = multi;
    }
    show(LoadingPanel, true);
    schedule(SP_OP_NAME(Multiplayer, MultiplayerMode), 2.0f);
}

void Multiplayer::MultiplayerMode() {
    // The team deathmatch choice's interstitial, after the pick and the matching screen.
    if (AdManager* ads = AdManager::Instance(world())) ads->ShowSequence(0);
    world().load_scene_if_built(kMissionScene, "Multiplayer");
}

}  // namespace sp::game
