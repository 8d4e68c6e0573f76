/*
 * Deals the player damage equal to the remaining hit points on contact; the dead and finished
 * missions are skipped because the trigger call repeats during a stay.
 */
#include "aircraft/LevelFailedOnWater.h"

#include "aircraft/mission_hooks.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "framework/player_controller.h"

namespace sp::game {

void LevelFailedOnWater::on_trigger_stay(Collider& other) {
    auto* player = other.object().get_in_parent<fw::PlayerController>();
    if (!player || player->dead() || MissionHooks::is_over()) return;
    player->ApplyDamage(player->hitPoints, &object(), false);
}

}  // namespace sp::game
