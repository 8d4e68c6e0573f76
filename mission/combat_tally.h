#pragma once
// The kill and head-shot counts the mission shows and pays for. They are kept by combat, which
// sits above the mission and fills these hooks when it is installed; until then they read 0.

#include "engine/core/hook.h"

namespace sp::game {

struct CombatTally {
    static inline Hook<int()> countedKills;    // kills counted towards the HUD and targets
    static inline Hook<int()> enemiesInLevel;  // enemies the level started with
    static inline Hook<int()> headShots;
    static inline Hook<void()> resetCountedKills;
    static inline Hook<void(int)> setCountedKills;

    static int kills() { return countedKills.first_or(0); }
    static int enemies() { return enemiesInLevel.first_or(0); }
    static int head_shots() { return headShots.first_or(0); }
    static void reset_kills() { resetCountedKills(); }
    static void set_kills(int n) { setCountedKills(n); }
};

}  // namespace sp::game
