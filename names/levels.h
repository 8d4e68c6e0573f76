#pragma once
// The campaign's length and the "LastLevel" values that name no campaign level, shared by the
// menu that stores them and the mission that reads them.

namespace sp::game {

inline constexpr int kLevelCount = 18;
// "LastLevel" values that are not classic levels.
inline constexpr int kPracticeMission = 100;
inline constexpr int kTeamDeathmatch = 1000;

}  // namespace sp::game
