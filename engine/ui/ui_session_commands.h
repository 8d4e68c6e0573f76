#pragma once
// Scripted-session commands that reach the interface as a finger or a mouse would:
//   {"do":"drag","name":"X","dx":DX,"frames":N}   a finger comes down on X's centre, slides DX
//                                                 reference pixels sideways over N frames, lifts
//   {"do":"wheel","name":"X","notches":N}         the mouse over X's centre turns its wheel N
//                                                 notches (positive moves a list on)
// Registered by the game's install step, which runs on each install.

namespace sp {

void install_ui_session_commands();

}  // namespace sp
