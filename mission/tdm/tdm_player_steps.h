#pragma once
// The player controller's team deathmatch steps: a death drops the kill streak and restarts
// the player 3 s later at the spawn point; while dead, the health stays at 0 and the HUD kill
// counter shows the stored kill total; the crosshair comes up 4.25 s after each start. In
// classic mode they do nothing.

namespace sp::fw {
class PlayerController;
}

namespace sp::game {

inline constexpr float kPlayerRestartDelay = 3.0f;
inline constexpr float kTeamCrosshairDelay = 4.25f;

bool TeamDeathmatchDeath(fw::PlayerController& player);
void TeamDeathmatchRestart(fw::PlayerController& player);
void TeamDeathmatchDeadState(fw::PlayerController& player);
void TeamDeathmatchStart(fw::PlayerController& player);

// Puts the steps into the player's hooks.
void install_tdm_player_steps(fw::PlayerController& player);

}  // namespace sp::game
