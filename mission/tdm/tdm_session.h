#pragma once
// The team deathmatch section of scripted-session snapshots: both scores, the player's kills,
// streaks and head shots, the kill counter and the match result.

namespace sp::game {

void install_tdm_snapshot();

}  // namespace sp::game
