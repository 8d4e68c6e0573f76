#pragma once
// The level selection panel: the 18 level cards in a horizontal scroll, the highest playable one
// marked and scrolled to. Its class-level state carries the chosen level into the mission.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"

namespace sp {
class Store;
}

namespace sp::game {

// The practice mission: "LastLevel" kPracticeMission, playing level 1's group from level 1's start point.
inline constexpr int kPracticeLevel = 1;
// What every road into practice sets (the menu's button, the command line, scripted sessions).
void choose_practice(Store& store);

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
    // The level whose card is lit: the highest playable one until the player taps another.
    int LitLevel() const { return lit_; }
    // True once the player has tapped a card in this visit to the menu.
    bool CardTapped() const { return tapped_; }
    // A tap took: the card of `level` becomes the lit one.
    void CardChosen(int level);
    static void ScrollTo(ScrollView& scrollRect, float value);

    static void register_operations(OperationTable& t) { SP_OP(t, LevelSelection, ScrollToCurrentLevel); }

private:
    void Light(int level);
    int lit_ = 1;
    bool tapped_ = false;
};

}  // namespace sp::game
