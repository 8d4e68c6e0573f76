#pragma once
// The live soldiers of a scene (on the object named "NPC Manager"), and a spawner that keeps a
// number of soldiers of one template alive at its spawn points. Dead soldiers are unregistered
// from both. A spawner given a way to stand a fallen soldier up again brings its own dead back
// (the longest fallen first) rather than building new ones, which keeps a respawn off the heap.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/hook.h"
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
    // A shot fired at `from`: every live soldier not of `shooterFaction` within `radius` hears it,
    // through walls as well.
    void ShotFired(const glm::vec3& from, float radius, int shooterFaction);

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

    // Stands a fallen soldier of this spawner up again at a pose, as a new one would stand there;
    // false when it cannot (then a new soldier is built). Unset: every spawn builds anew.
    Hook<bool(SoldierBrain&, const glm::vec3&, const glm::quat&)> revive;
    // Fallen soldiers waiting to be stood up again, the longest fallen first.
    const std::vector<Ref<SoldierBrain>>& fallen() const { return fallen_; }

    // Spawns one soldier at the next spawn point; returns its brain (null when it has none).
    SoldierBrain* Spawn();
    void Unregister(SoldierBrain& brain);
    int alive();

    static void register_operations(OperationTable& t) { t.add("Spawn", &SoldierSpawner::SpawnOne); }
    void on_create() override;
    void on_start() override;
    void on_frame() override;

private:
    void SpawnOne() { Spawn(); }
    SoldierBrain* revive_fallen(const glm::vec3& pos, const glm::quat& rot);
    SoldierBrain* adopt(SoldierBrain& brain);
    std::vector<Ref<SoldierBrain>> fallen_;
    float timer_ = 0.0f;
    int spawnCount_ = 0;
    int nextPoint_ = 0;
};

}  // namespace sp::fw
