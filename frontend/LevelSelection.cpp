#include "frontend/LevelSelection.h"

#include "engine/core/statics.h"

namespace sp::game {

int LevelSelection::level = 0;
int LevelSelection::selectedLvlIdx = -1;
SP_STATIC(LevelSelection, level);
SP_STATIC(LevelSelection, selectedLvlIdx);

}  // namespace sp::game
