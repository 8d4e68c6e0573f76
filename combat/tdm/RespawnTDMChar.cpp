/*
 * Queues each reported death with its body and schedules one respawn operation for it, which later
 * takes the oldest entry from its side's queue. While the match is open that soldier is stood up,
 * or built from its template, at a random spawn point; once it is decided the body is only left to
 * be destroyed. Each death must add one entry and one schedule together, as nothing else pairs the
 * two.
 */
#include "combat/tdm/RespawnTDMChar.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "combat/tdm/tdm_soldiers.h"
#include "mission/GameController.h"

namespace sp::game {

Ref<RespawnTDMChar> RespawnTDMChar::instance;
SP_STATIC(RespawnTDMChar, instance);

namespace {
constexpr std::size_t kPendingCapacity = 64;
}

// Respawns still due when the result came bring no one back.
bool RespawnTDMChar::match_over() {
    GameController* gc = GameController::instance.get();
    return gc && gc->MatchDecided();
}

void RespawnTDMChar::on_create() {
    pendingEnemies_.reserve(kPendingCapacity);
    pendingCompanions_.reserve(kPendingCapacity);
}

// The death step of the squad soldiers finds the respawner through this, so deaths count on it
// only from here on.
void RespawnTDMChar::on_start() { instance = this; }

void RespawnTDMChar::CompanionRespawn(Object* body) {
    pendingCompanions_.emplace_back(body);
    schedule(SP_OP_NAME(RespawnTDMChar, RespawnCompanion), kRespawnDelay);
}

void RespawnTDMChar::EnemyRespawn(int index, Object* body) {
    eSpawnIdx = index;
    pendingEnemies_.push_back(Due{index, Ref<Object>(body)});
    schedule(SP_OP_NAME(RespawnTDMChar, RespawnEnemy), kRespawnDelay);
}

Object* RespawnTDMChar::RespawnCompanion() {
    Ref<Object> body;
    if (!pendingCompanions_.empty()) {
        body = pendingCompanions_.front();
        pendingCompanions_.erase(pendingCompanions_.begin());
    }
    if (match_over()) return let_lie(body.get());
    return spawn(companionToSpawn, companionSpawnPoints, body.get());
}

Object* RespawnTDMChar::RespawnEnemy() {
    // With nothing queued the last reported id stands in, without a body, so the soldier comes
    // from its template.
    Due due{eSpawnIdx, {}};
    if (!pendingEnemies_.empty()) {
        due = pendingEnemies_.front();
        pendingEnemies_.erase(pendingEnemies_.begin());
    }
    if (match_over()) return let_lie(due.body.get());
    if (due.id < 0 || due.id >= static_cast<int>(enemyToSpawn.size())) {
        log::error("RespawnTDMChar: no enemy template for soldier id {}", due.id);
        return nullptr;
    }
    return spawn(enemyToSpawn[due.id], enemySpawnPoints, due.body.get());
}

// A body nobody will stand up goes as any fallen soldier's would.
Object* RespawnTDMChar::let_lie(Object* body) {
    // The body has already lain for the respawn delay, so only the rest of its stay is left.
    if (body) world().destroy(*body, kBodyStayTime - kRespawnDelay);
    return nullptr;
}

Object* RespawnTDMChar::spawn(const std::string& templ, std::vector<Ref<Object>>& points, Object* body) {
    // Expired points go first, so the random pick below can only land on a live one.
    std::erase_if(points, [](const Ref<Object>& p) { return !p; });
    // The template matters only without a body; reviving one needs just a spawn point.
    if (points.empty() || (!body && (templ.empty() || !World::has_template(templ)))) {
        log::error("RespawnTDMChar: cannot respawn '{}' ({} spawn points)", templ, points.size());
        return nullptr;
    }
    Object& at = *points[world().random().range(0, static_cast<int>(points.size()))];
    if (body) {
        revive_tdm_soldier(*body, at.position(), at.rotation());
        return body;
    }
    return &world().instantiate(templ, at.position(), at.rotation(), &object());
}

}  // namespace sp::game
