/*
 * Adds both team deathmatch environments and the mode's screens to the mission scene whatever mode
 * was chosen; the shot rule needs an existing player, and only a multiplayer choice hides the
 * classic arena.
 */
#include "content/mission_tdm.h"

#include "combat/tdm/tdm_soldiers.h"
#include "content/mission_tdm_parts.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"
#include "mission/GameController.h"

namespace sp::content {

void build_team_deathmatch(World& world, game::GameController& gc, Object& classicArena) {
    build_team_environments(world, gc);
    build_team_screens(world, gc, keys::read(world.store(), keys::index));
    if (gc.player) game::add_tdm_shot_rule(*gc.player);
    if (game::MainUI::MultiplayerChosen()) classicArena.set_active(false);
}

}  // namespace sp::content
