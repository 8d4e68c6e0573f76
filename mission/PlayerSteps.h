#pragma once
// The mission's steps inside the framework's player controller: its start steps (soldier
// registry, wave HUD, regeneration by mode) and, every frame of play, the aim ray that shows a
// soldier's health bar and drives the fire-hold flag while autofire is on.

#include "engine/core/hook.h"

namespace sp {
class Object;
}
namespace sp::fw {
class PlayerController;
}

namespace sp::game {

// What the aim ray asks of a soldier's damage component. Enemy death accounting fills these;
// until it does, no hit counts as a live soldier through them.
struct SoldierProbe {
    // True when the damage component on this object or one of its parents is not a ragdoll; each
    // kind of soldier adds its own filler, and any one saying so is enough.
    static inline Hook<bool(Object&)> alive;
    // Shows that soldier's health bar and its background.
    static inline Hook<void(Object&)> showHealthBar;
    // True when autofire must hold for the soldier this object belongs to: one of the player's
    // own squad, or one already down (team deathmatch fills it).
    static inline Hook<bool(Object&)> holdFire;
};

void PlayerStartSteps(fw::PlayerController& player);
void AimAndAutofire(fw::PlayerController& player);
// Puts both into the player's hooks.
void install_player_steps(fw::PlayerController& player);

}  // namespace sp::game
