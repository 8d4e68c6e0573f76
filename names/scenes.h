#pragma once
// The game's scenes: build index and name, as they are registered and loaded.

namespace sp::scenes {

struct SceneId {
    int index;
    const char* name;
};

inline constexpr SceneId Startup{0, "Startup"};
inline constexpr SceneId Menu{1, "Menu"};
// Every classic level, the practice mission and team deathmatch.
inline constexpr SceneId Mission{2, "Mission"};
// The framework's proving ground, for tests and manual play.
inline constexpr SceneId TestArena{9, "TestArena"};

}  // namespace sp::scenes
