/*
 * Gives the two shared kill counts their storage, both starting at 0.
 */
#include "mission/kill_counters.h"

#include "engine/core/statics.h"

namespace sp::game {

int KillCounters::EnemyCountForKills = 0;
int KillCounters::totalEnemies = 0;
SP_STATIC(KillCounters, EnemyCountForKills);
SP_STATIC(KillCounters, totalEnemies);

}  // namespace sp::game
