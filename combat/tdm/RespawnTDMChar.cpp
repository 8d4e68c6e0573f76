#include "combat/tdm/RespawnTDMChar.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "mission/GameController.h"

namespace sp::game {

Ref<RespawnTDMChar> RespawnTDMChar::instance;
SP_STATIC(RespawnTDMChar, instance);

namespace {
constexpr std::size_t kPendingCapacity = 64;
// Kept as strings: scheduling takes one, and building it from a literal on every death would allocate.
const std::string kRespawnCompanion = "RespawnCompanion";
const std::string kRespawnEnemy = "RespawnEnemy";
}

// Respawns still due when the result came bring no one back.
bool RespawnTDMChar::match_over() {
    GameController* gc = GameController::instance.get();
    return gc && gc->MatchDecided();
}

void RespawnTDMChar::on_create() { pendingEnemies_.reserve(kPendingCapacity); }

void RespawnTDMChar::on_start() { instance = this; }

void RespawnTDMChar::CompanionRespawn() { schedule(kRespawnCompanion, kRespawnDelay); }

void RespawnTDMChar::EnemyRespawn(int index) {
    eSpawnIdx = index;
    pendingEnemies_.push_back(index);
    schedule(kRespawnEnemy, kRespawnDelay);
}

Object* RespawnTDMChar::RespawnCompanion() {
    if (match_over()) return nullptr;
    return spawn(companionToSpawn, companionSpawnPoints);
}

Object* RespawnTDMChar::RespawnEnemy() {
    int id = eSpawnIdx;
    if (!pendingEnemies_.empty()) {
        id = pendingEnemies_.front();
        pendingEnemies_.erase(pendingEnemies_.begin());
    }
    if (match_over()) return nullptr;
    if (id < 0 || id >= static_cast<int>(enemyToSpawn.size())) {
        log::error("RespawnTDMChar: no enemy template for soldier id {}", id);
        return nullptr;
    }
    return spawn(enemyToSpawn[id], enemySpawnPoints);
}

Object* RespawnTDMChar::spawn(const std::string& templ, std::vector<Ref<Object>>& points) {
    std::erase_if(points, [](const Ref<Object>& p) { return !p; });
    if (points.empty() || templ.empty() || !World::has_template(templ)) {
        log::error("RespawnTDMChar: cannot respawn '{}' ({} spawn points)", templ, points.size());
        return nullptr;
    }
    Object& at = *points[world().random().range(0, static_cast<int>(points.size()))];
    return &world().instantiate(templ, at.position(), at.rotation(), &object());
}

}  // namespace sp::game
