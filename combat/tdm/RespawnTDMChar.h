#pragma once
// Brings team deathmatch soldiers back: 3 s after a death it spawns a replacement at a random
// spawn point of that soldier's side, as a child of its own object. Each respawn brings back
// the soldier that died (enemies by their id), at one spawn point of the whole list, taking
// both its position and its rotation.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

class RespawnTDMChar : public Component {
    SP_COMPONENT(RespawnTDMChar)
public:
    static constexpr float kRespawnDelay = 3.0f;
    static Ref<RespawnTDMChar> instance;

    std::vector<Ref<Object>> companionSpawnPoints;
    std::vector<Ref<Object>> enemySpawnPoints;
    std::string companionToSpawn;            // template name
    std::vector<std::string> enemyToSpawn;   // template names by soldier id

    void CompanionRespawn();
    void EnemyRespawn(int index);
    // Spawn one soldier; they return it (null when the template or spawn points are missing).
    Object* RespawnCompanion();
    Object* RespawnEnemy();

    int lastEnemyId() const { return eSpawnIdx; }

    static void register_operations(OperationTable& t) {
        SP_OP(t, RespawnTDMChar, CompanionRespawn);
        t.add("RespawnCompanion", &RespawnTDMChar::respawn_companion);
        t.add("RespawnEnemy", &RespawnTDMChar::respawn_enemy);
    }
    void on_create() override;
    void on_start() override;

private:
    static bool match_over();
    Object* spawn(const std::string& templ, std::vector<Ref<Object>>& points);
    void respawn_companion() { RespawnCompanion(); }
    void respawn_enemy() { RespawnEnemy(); }

    int eSpawnIdx = 0;
    // Ids of the enemy deaths whose respawn is still due, oldest first (every respawn waits the
    // same delay, so they come due in this order).
    std::vector<int> pendingEnemies_;
};

}  // namespace sp::game
