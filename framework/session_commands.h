#pragma once
// Scripted-session commands and the snapshot section of the shooter framework:
//   {"do":"damage",TARGET,"amount":A,"player":true,"explosion":false}  a hit as a weapon's
//   {"do":"hurt_player","amount":A}                                     the player's damage operation
//   {"do":"look","x":DX,"y":DY,"frames":N}                              look deltas for N frames
// and the snapshot's "framework" section (the player and the soldiers). Call once per process.

namespace sp::fw {

void install_session_commands();

}  // namespace sp::fw
