#include "framework/soldier_registry.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/soldier_brain.h"

namespace sp::fw {

void SoldierRegistry::Register(SoldierBrain& brain) {
    if (!Contains(brain)) Npcs.emplace_back(&brain);
}

void SoldierRegistry::Unregister(SoldierBrain& brain) {
    std::erase_if(Npcs, [&](const Ref<SoldierBrain>& r) { return !r || r.get() == &brain; });
}

bool SoldierRegistry::Contains(const SoldierBrain& brain) const {
    return std::any_of(Npcs.begin(), Npcs.end(), [&](const Ref<SoldierBrain>& r) { return r.get() == &brain; });
}

std::vector<SoldierBrain*> SoldierRegistry::Live() {
    std::vector<SoldierBrain*> out;
    Live(out);
    return out;
}

void SoldierRegistry::Live(std::vector<SoldierBrain*>& out) {
    std::erase_if(Npcs, [](const Ref<SoldierBrain>& r) { return !r; });
    out.clear();
    for (auto& r : Npcs) out.push_back(r.get());
}

SoldierRegistry* SoldierRegistry::of(const World& world) {
    if (Object* m = world.find_any("NPC Manager"))
        if (auto* r = m->get<SoldierRegistry>()) return r;
    return world.find_component<SoldierRegistry>();
}

void SoldierSpawner::on_start() {
    timer_ = 0.0f;
    if (spawnOnStart)
        while (alive() < maxAlive && (totalToSpawn < 0 || spawnCount_ < totalToSpawn))
            if (!Spawn()) break;
}

void SoldierSpawner::on_frame() {
    if (alive() >= maxAlive || (totalToSpawn >= 0 && spawnCount_ >= totalToSpawn)) {
        timer_ = 0.0f;
        return;
    }
    timer_ += world().time().delta;
    if (timer_ >= spawnInterval) {
        timer_ = 0.0f;
        Spawn();
    }
}

int SoldierSpawner::alive() {
    std::erase_if(spawned, [](const Ref<SoldierBrain>& r) { return !r; });
    return static_cast<int>(spawned.size());
}

SoldierBrain* SoldierSpawner::Spawn() {
    if (soldierTemplate.empty() || !World::has_template(soldierTemplate)) {
        log::error("SoldierSpawner on '{}': no template named '{}'", name(), soldierTemplate);
        return nullptr;
    }
    glm::vec3 pos = object().position();
    glm::quat rot = object().rotation();
    std::erase_if(spawnPoints, [](const Ref<Object>& p) { return !p; });
    if (!spawnPoints.empty()) {
        Object& p = *spawnPoints[nextPoint_++ % spawnPoints.size()];
        pos = p.position();
        rot = p.rotation();
    }
    Object& o = world().instantiate(soldierTemplate, pos, rot, &object());
    ++spawnCount_;
    SoldierBrain* brain = o.get_in_children<SoldierBrain>(true);
    if (!brain) {
        log::warn("SoldierSpawner on '{}': template '{}' has no soldier brain", name(), soldierTemplate);
        return nullptr;
    }
    brain->spawner = this;
    spawned.emplace_back(brain);
    return brain;
}

void SoldierSpawner::Unregister(SoldierBrain& brain) {
    std::erase_if(spawned, [&](const Ref<SoldierBrain>& r) { return !r || r.get() == &brain; });
}

}  // namespace sp::fw
