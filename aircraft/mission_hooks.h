#pragma once
// What the vehicles and hazards ask of the running mission. The mission sits above this folder
// and fills these in (and hears from them) when its controller is created; until then the mission
// is in play.

namespace sp::game {

struct MissionHooks {
    static inline bool (*over)() = nullptr;      // lost, or a victory screen is up
    static inline bool (*briefing)() = nullptr;  // the classic objectives panel is still up
    static inline void (*drowned)() = nullptr;   // the player's death is the water's

    static bool is_over() { return over && over(); }
    static bool on_briefing() { return briefing && briefing(); }
    static void report_drowned() {
        if (drowned) drowned();
    }
};

}  // namespace sp::game
