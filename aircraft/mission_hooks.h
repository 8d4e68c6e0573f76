#pragma once
// What the vehicles and hazards ask of the running mission. The mission sits above this folder
// and fills these hooks (and hears from them) when its controller is created; until then the
// mission is in play.

#include "engine/core/hook.h"

namespace sp::game {

struct MissionHooks {
    static inline Hook<bool()> over;      // lost, or a victory screen is up
    static inline Hook<bool()> briefing;  // the classic objectives panel is still up
    static inline Hook<void()> drowned;   // the player's death is the water's

    static bool is_over() { return over.any(); }
    static bool on_briefing() { return briefing.any(); }
    static void report_drowned() { drowned(); }
};

}  // namespace sp::game
