/*
 * Keeps the list of soldiers that gunfire is reported to, and tops up each spawner's own group of
 * soldiers. Both the start-up fill and the frame timer go through Spawn, which first tries to
 * revive a fallen soldier and only then instantiates the template. Either way adopt enters the
 * soldier in spawned, the list alive() counts. Unregister takes it out again and may queue it in
 * fallen_, so a death both opens a vacancy and supplies the body to fill it.
 */
#include "framework/soldier_registry.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/soldier_brain.h"

namespace sp::fw {

void SoldierRegistry::Register(SoldierBrain& brain) {
    // Listing a soldier twice would make it hear each shot twice.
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
    // Sweeping first means no null pointer is handed out. The pointers are raw, so they are good
    // only while the soldiers exist.
    std::erase_if(Npcs, [](const Ref<SoldierBrain>& r) { return !r; });
    out.clear();
    for (auto& r : Npcs) out.push_back(r.get());
}

void SoldierRegistry::ShotFired(const glm::vec3& from, float radius, int shooterFaction) {
    // Compares squared lengths to avoid a square root; a soldier exactly at the radius still
    // hears.
    const float r2 = radius * radius;
    for (const Ref<SoldierBrain>& r : Npcs) {
        SoldierBrain* b = r.get();
        if (!b || b->factionNum == shooterFaction) continue;
        glm::vec3 d = b->object().position() - from;
        if (glm::dot(d, d) <= r2) b->Hear(from);
    }
}

SoldierRegistry* SoldierRegistry::of(const World& world) {
    if (Object* m = world.find_any("NPC Manager"))
        if (auto* r = m->get<SoldierRegistry>()) return r;
    return world.find_component<SoldierRegistry>();
}

namespace {
// Fallen soldiers a spawner keeps room for before play: more than ever lie dead at once.
constexpr std::size_t kFallenCapacity = 16;
}  // namespace

void SoldierSpawner::on_create() {
    fallen_.reserve(kFallenCapacity);
    spawned.reserve(kFallenCapacity);
}

void SoldierSpawner::on_start() {
    timer_ = 0.0f;
    // The break matters: a missing template changes neither count, so the loop would never end.
    if (spawnOnStart)
        while (alive() < maxAlive && (totalToSpawn < 0 || spawnCount_ < totalToSpawn))
            if (!Spawn()) break;
}

void SoldierSpawner::on_frame() {
    if (alive() >= maxAlive || (totalToSpawn >= 0 && spawnCount_ >= totalToSpawn)) {
        // The timer is held at zero while nothing is due, so a vacancy waits a full spawnInterval
        // from when it opens.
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
    // Removed points go first, so the dereference below is valid. Three points are used in the
    // order 0, 1, 2, 0; with none left the spawner's own pose serves.
    std::erase_if(spawnPoints, [](const Ref<Object>& p) { return !p; });
    if (!spawnPoints.empty()) {
        Object& p = *spawnPoints[nextPoint_++ % spawnPoints.size()];
        pos = p.position();
        rot = p.rotation();
    }
    if (SoldierBrain* back = revive_fallen(pos, rot)) return back;
    Object& o = world().instantiate(soldierTemplate, pos, rot, &object());
    ++spawnCount_;
    SoldierBrain* brain = o.get_in_children<SoldierBrain>(true);
    if (!brain) {
        log::warn("SoldierSpawner on '{}': template '{}' has no soldier brain", name(), soldierTemplate);
        return nullptr;
    }
    return adopt(*brain);
}

SoldierBrain* SoldierSpawner::revive_fallen(const glm::vec3& pos, const glm::quat& rot) {
    if (!revive.filled()) return nullptr;
    while (!fallen_.empty()) {
        Ref<SoldierBrain> next = fallen_.front();
        // Taken off the queue before the attempt, so a body that cannot be revived is not tried
        // again and the loop must end.
        fallen_.erase(fallen_.begin());
        SoldierBrain* brain = next.get();
        // A body already removed (or going) cannot come back.
        if (!brain || brain->object().destroyed()) continue;
        if (!revive.any(*brain, pos, rot)) continue;
        // A revived soldier counts toward totalToSpawn just as a new one does.
        ++spawnCount_;
        return adopt(*brain);
    }
    return nullptr;
}

SoldierBrain* SoldierSpawner::adopt(SoldierBrain& brain) {
    brain.spawner = this;
    spawned.emplace_back(&brain);
    return &brain;
}

void SoldierSpawner::Unregister(SoldierBrain& brain) {
    // Must be read before the erase below removes the entry. A repeated call finds the soldier
    // gone and so cannot queue it twice.
    const bool wasLive = std::any_of(spawned.begin(), spawned.end(), [&](const Ref<SoldierBrain>& r) { return r.get() == &brain; });
    std::erase_if(spawned, [&](const Ref<SoldierBrain>& r) { return !r || r.get() == &brain; });
    // A live soldier leaving (its death) waits to be stood up again; one being removed does not.
    if (wasLive && revive.filled() && !brain.object().destroyed()) fallen_.emplace_back(&brain);
}

}  // namespace sp::fw
