#pragma once
// The classic campaign's fixed table: what each level shows on the HUD and on its objectives
// panel, and how long its clock runs (the briefing shows that same time).

#include <optional>
#include <string>

#include "names/levels.h"

namespace sp::game {

struct LevelRow {
    int level;
    const char* hud_objective;
    const char* panel_head_shots;
    float clock_seconds;
};

// Row of level 1 to 18; nullptr for anything else.
const LevelRow* level_row(int level);

// The clock's limit for a stored "LastLevel", or nothing when the scene's own value stands.
std::optional<float> clock_limit_for(int last_level);

}  // namespace sp::game
