#pragma once
// Brings team deathmatch soldiers back: 3 s after a death it stands the fallen soldier up again
// (or, when no body was handed over, builds one from its template as a child of its own object)
// at a random spawn point of that soldier's side. Each respawn brings back the soldier that died
// (enemies by their id), at one spawn point of the whole list, taking both its position and its
// rotation. Reusing the body keeps a respawn off the heap.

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

    // `body` is the fallen soldier to stand up again; without one a new soldier is built.
    void CompanionRespawn(Object* body = nullptr);
    void EnemyRespawn(int index, Object* body = nullptr);
    // Spawn one soldier; they return it (null when the template or spawn points are missing).
    Object* RespawnCompanion();
    Object* RespawnEnemy();

    int lastEnemyId() const { return eSpawnIdx; }

    static void register_operations(OperationTable& t) {
        t.add("CompanionRespawn", &RespawnTDMChar::companion_respawn);
        t.add("RespawnCompanion", &RespawnTDMChar::respawn_companion);
        t.add("RespawnEnemy", &RespawnTDMChar::respawn_enemy);
    }
    void on_create() override;
    void on_start() override;

private:
    static bool match_over();
    Object* let_lie(Object* body);
    Object* spawn(const std::string& templ, std::vector<Ref<Object>>& points, Object* body);
    void companion_respawn() { CompanionRespawn(); }
    void respawn_companion() { RespawnCompanion(); }
    void respawn_enemy() { RespawnEnemy(); }

    int eSpawnIdx = 0;
    // The deaths whose respawn is still due, oldest first (every respawn waits the same delay, so
    // they come due in this order).
    struct Due {
        int id = 0;
        Ref<Object> body;
    };
    std::vector<Due> pendingEnemies_;
    std::vector<Ref<Object>> pendingCompanions_;
};

}  // namespace sp::game
