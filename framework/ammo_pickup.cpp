/*
 * Tops up the weapon in the player's hand from a drop lying nearby, checked once a frame until the
 * drop is taken and hides itself.
 */
#include "framework/ammo_pickup.h"

#include <algorithm>

#include "engine/core/world.h"
#include "framework/player_controller.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"

namespace sp::fw {

bool AmmoPickup::TryGive(PlayerController& player) {
    if (player.dead() || !player.inventory) return false;
    glm::vec3 d = player.object().position() - object().position();
    // Height is checked apart from the ground distance, so a drop on another floor stays out of
    // reach.
    if (d.x * d.x + d.z * d.z > radius * radius || std::abs(d.y) > 2.5f) return false;
    WeaponBehaviour* w = player.inventory->current();
    if (!w || w->weaponIndex == kGrenadeIndex || w->ammo >= w->stats.spareAmmo) return false;
    // With 50 spare rounds, a limit of 90 and two magazines of 30, 110 is cut to 90.
    w->ammo = std::min(w->stats.spareAmmo, w->ammo + magazines * w->stats.magazine);
    object().set_active(false);
    return true;
}

void AmmoPickup::on_frame() {
    // Found once: there is one player, and a drop lies for seconds, not frames.
    if (!player_) player_ = world().find_component<PlayerController>(true);
    if (player_) TryGive(*player_);
}

}  // namespace sp::fw
