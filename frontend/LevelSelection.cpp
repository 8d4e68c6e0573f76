/*
 * When the panel opens, finds the highest playable level, marks its card, lights it and scrolls to
 * it, then waits for taps. selectedLvlIdx holds a zero-based index after opening but a level
 * number once one is chosen. CardChosen only moves the light; the choice itself is stored by
 * MainUI::Game.
 */
#include "frontend/LevelSelection.h"

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "frontend/MainUI.h"
#include "names/levels.h"
#include "names/store_keys.h"

namespace sp::game {

int LevelSelection::level = 0;
int LevelSelection::selectedLvlIdx = -1;
SP_STATIC(LevelSelection, level);
SP_STATIC(LevelSelection, selectedLvlIdx);

void choose_practice(Store& store) {
    keys::write(store, keys::LastLevel, kPracticeMission);
    LevelSelection::selectedLvlIdx = kPracticeLevel;
}

void LevelSelection::on_start() {
    const int n = highest_playable_level(world());
    // Must be set before ScrollToCurrentLevel, which divides it by the level count: with level 9
    // highest, 8 / 18 scrolls to about 0.44.
    selectedLvlIdx = n - 1;
    keys::write(world().store(), keys::CurrentLevel, n);
    level = keys::read(world().store(), keys::CurrentLevel);
    for (std::size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i]) Levels[i]->sprite = static_cast<int>(i) == level - 1 ? LevelC : LevelU;
    tapped_ = false;
    Light(n);
    world().time().scale = 1.0f;
    ScrollToCurrentLevel();
}

void LevelSelection::Light(int level) {
    lit_ = level;
    for (auto& s : selected) show(s, false);
    // A level without a highlight entry leaves every card unlit.
    if (level >= 1 && level <= static_cast<int>(selected.size())) show(selected[level - 1], true);
}

void LevelSelection::CardChosen(int level) {
    tapped_ = true;
    Light(level);
}

void LevelSelection::ScrollToCurrentLevel() {
    if (levelsScrollRect) ScrollTo(*levelsScrollRect, static_cast<float>(selectedLvlIdx) / static_cast<float>(kLevelCount));
}

void LevelSelection::ScrollTo(ScrollView& scrollRect, float value) { scrollRect.set_position(value); }

}  // namespace sp::game
