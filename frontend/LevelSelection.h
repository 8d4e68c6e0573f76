#pragma once
// Level selection's class-level state: the menu writes the chosen level here and the mission
// reads it. The selection screen itself is built on top of these.

namespace sp::game {

struct LevelSelection {
    // Highest playable level as read back from "CurrentLevel".
    static int level;
    // -1 at process start; the chosen level number (1 to 18) once a level is chosen.
    static int selectedLvlIdx;
};

}  // namespace sp::game
