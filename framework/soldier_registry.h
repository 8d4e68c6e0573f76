#pragma once
// The live soldiers of a scene (on the object named "NPC Manager"), and a spawner that keeps a
// number of soldiers of one template alive at its spawn points. Dead soldiers are unregistered
// from both.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {

class SoldierBrain;

class SoldierRegistry : public Component {
    SP_COMPONENT(SoldierRegistry)
public:
    std::vector<Ref<SoldierBrain>> Npcs;

    void Register(SoldierBrain& brain);
    void Unregister(SoldierBrain& brain);
    bool Contains(const SoldierBrain& brain) const;
    // Live, registered soldiers (destroyed ones are dropped on the way).
    std::vector<SoldierBrain*> Live();
    void Live(std::vector<SoldierBrain*>& out);

    // The scene's registry: the one on "NPC Manager", else the first shown one.
    static SoldierRegistry* of(const World& world);
};

class SoldierSpawner : public Component {
    SP_COMPONENT(SoldierSpawner)
public:
    std::string soldierTemplate;         // template name
    std::vector<Ref<Object>> spawnPoints;
    int maxAlive = 3;
    float spawnInterval = 4.0f;          // seconds between spawns while below maxAlive
    int totalToSpawn = -1;               // -1: no limit
    bool spawnOnStart = true;            // fill up at once before the first frame

    std::vector<Ref<SoldierBrain>> spawned;  // live soldiers of this spawner
    int spawnCount() const { return spawnCount_; }

    // Spawns one soldier at the next spawn point; returns its brain (null when it has none).
    SoldierBrain* Spawn();
    void Unregister(SoldierBrain& brain);
    int alive();

    static void register_operations(OperationTable& t) { t.add("Spawn", &SoldierSpawner::SpawnOne); }
    void on_start() override;
    void on_frame() override;

private:
    void SpawnOne() { Spawn(); }
    float timer_ = 0.0f;
    int spawnCount_ = 0;
    int nextPoint_ = 0;
};

}  // namespace sp::fw
