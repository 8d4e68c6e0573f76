#include "aircraft/LevelFailedOnWater.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "framework/player_controller.h"
#include "mission/GameController.h"

namespace sp::game {

void LevelFailedOnWater::on_trigger_stay(Collider& other) {
    auto* player = other.object().get_in_parent<fw::PlayerController>();
    if (!player || player->dead() || GameController::isGameover || GameController::isLevelComplete) return;
    player->ApplyDamage(player->hitPoints, &object(), false);
}

}  // namespace sp::game
