#pragma once
// The team deathmatch battlefields by environment index ("index" in the store), as the picker,
// the match panel and the loading screen name them.

namespace sp::battlefields {

inline constexpr int kCount = 2;
inline constexpr const char* kNames[kCount] = {"DESERT TOWN", "HARBOUR"};

// The name of an environment index; an unknown one reads as the first battlefield, as the
// mission plays it.
inline constexpr const char* name(int index) { return kNames[index == 1 ? 1 : 0]; }

}  // namespace sp::battlefields
