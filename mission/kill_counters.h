#pragma once
// The kill counters the HUD shows. Enemy death accounting owns them; until its soldiers' damage
// component is built, they live here so the mission controller can reset and show them.

namespace sp::game {

struct KillCounters {
    static int EnemyCountForKills;
    static int totalEnemies;
};

}  // namespace sp::game
