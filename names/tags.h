#pragma once
// The object tags the game sets and looks for.

namespace sp::tags {

// What every object carries until something tags it.
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* Player = "Player";
// Soldiers the player's squad hunts; a squad mate keeps it after a hit.
inline constexpr const char* OtherPlayers = "OtherPlayers";
// A soldier from its first hit on, and every soldier at its ragdoll death.
inline constexpr const char* DeadEnemy = "DeadEnemy";
// The spelling the aim check of autofire-off compares against; nothing sets it, so it never matches.
inline constexpr const char* DeadEnemyLowerCase = "deadEnemy";
// A squad-combat soldier of the enemy side.
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* HeadShotPanel = "HeadShotPnl";
inline constexpr const char* Water = "Water";
// Things the player can pick up.
inline constexpr const char* Usable = "Usable";
// The aircraft the objective canvas and the warning zone watch.
inline constexpr const char* PlaneC = "PlaneC";
// The doubled-reward button.
inline constexpr const char* DoubleReward = "x2";
inline constexpr const char* Terrain = "Terrain";

}  // namespace sp::tags
