#pragma once

namespace sp::game {
// The scripted session's "mission" command in full: sets what the menu would set (the stored
// mission, the selection and the menu record's mode) and loads the mission scene.
void install_mission_session_commands();
}  // namespace sp::game
