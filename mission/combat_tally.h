#pragma once
// The kill and head-shot counts the mission shows and pays for. They are kept by combat, which
// sits above the mission and fills these in when it is installed; until then they read 0.

namespace sp::game {

struct CombatTally {
    static inline int (*countedKills)() = nullptr;    // kills counted towards the HUD and targets
    static inline int (*enemiesInLevel)() = nullptr;  // enemies the level started with
    static inline int (*headShots)() = nullptr;
    static inline void (*resetCountedKills)() = nullptr;
    static inline void (*setCountedKills)(int) = nullptr;

    static int kills() { return countedKills ? countedKills() : 0; }
    static int enemies() { return enemiesInLevel ? enemiesInLevel() : 0; }
    static int head_shots() { return headShots ? headShots() : 0; }
    static void reset_kills() {
        if (resetCountedKills) resetCountedKills();
    }
    static void set_kills(int n) {
        if (setCountedKills) setCountedKills(n);
    }
};

}  // namespace sp::game
