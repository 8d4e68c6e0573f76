/*
 * Works out the highest playable level when the panel starts, stores it as the current one and
 * marks it by sprite, highlight and scroll position.
 */
#include "frontend/LevelSelection.h"

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"

namespace sp::game {

int LevelSelection::level = 0;
int LevelSelection::selectedLvlIdx = -1;
SP_STATIC(LevelSelection, level);
SP_STATIC(LevelSelection, selectedLvlIdx);

void LevelSelection::on_start() {
    const int n = highest_playable_level(world());
    // Levels count from 1, cards from 0: level 7 is index 6.
    selectedLvlIdx = n - 1;
    keys::write(world().store(), keys::CurrentLevel, n);
    level = keys::read(world().store(), keys::CurrentLevel);
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i]) Levels[i]->sprite = static_cast<int>(i) == level - 1 ? LevelC : LevelU;
    for (auto& s : selected) show(s, false);
    if (selectedLvlIdx >= 0 && selectedLvlIdx < static_cast<int>(selected.size())) show(selected[selectedLvlIdx], true);
    world().time().scale = 1.0f;
    ScrollToCurrentLevel();
}

void LevelSelection::ScrollToCurrentLevel() {
    // Level 10 has index 9, and 9 / 18 scrolls to 0.5. This needs selectedLvlIdx to be an index
    // still, not yet a chosen level number.
    if (levelsScrollRect) ScrollTo(*levelsScrollRect, static_cast<float>(selectedLvlIdx) / 18.0f);
}

void LevelSelection::ScrollTo(ScrollView& scrollRect, float value) { scrollRect.set_position(value); }

}  // namespace sp::game
