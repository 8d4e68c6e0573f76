#pragma once
// The level selection panel: the 18 level cards in a horizontal scroll, the highest playable one
// marked and scrolled to. Its class-level state carries the chosen level into the mission.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class LevelSelection : public Component {
    SP_COMPONENT(LevelSelection)
public:
    Ref<ScrollView> levelsScrollRect;
    // Declared for the card art; the selection uses LevelC and LevelU.
    std::string normalLvlBorderSprite, selectedLvlBorderSprite;
    Color normalLvlBorderClr, selectedLvlBorderClr;

    // Highest playable level as read back from "CurrentLevel".
    static int level;
    // -1 at process start; after the panel opens, the highest playable level's index; once a level
    // is chosen, the chosen level number (1 to 18).
    static int selectedLvlIdx;

    std::vector<Ref<Image>> Levels;      // index i shows level i + 1
    std::vector<Ref<Object>> selected;   // highlight per level
    std::string LevelC;                  // sprite of the highest playable level
    std::string LevelU;                  // sprite of every other level

    void on_start() override;
    void ScrollToCurrentLevel();
    static void ScrollTo(ScrollView& scrollRect, float value);

    static void register_operations(OperationTable& t) { SP_OP(t, LevelSelection, ScrollToCurrentLevel); }
};

}  // namespace sp::game
