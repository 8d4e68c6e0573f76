/*
 * Searches the world for objects with a given tag, keeps the nearest and hands it to the soldier
 * brain on its own object. Each search schedules the next under the operation name it was given,
 * so one first search keeps the loop going without a per-frame step.
 */
#include "combat/tdm/CustomAI_Enemy.h"

#include <limits>

#include "engine/core/world.h"
#include "framework/soldier_brain.h"
#include "names/tags.h"

namespace sp::game {

namespace {
constexpr std::size_t kCandidateCapacity = 32;
}

void CustomAI_Enemy::on_create() {
    (void)isDemolitionMode;
    gos.reserve(kCandidateCapacity);
}

void CustomAI_Enemy::on_start() { schedule_first_search(); }

void CustomAI_Enemy::schedule_first_search() {
    schedule(isCompanion ? SP_OP_NAME(CustomAI_Enemy, FindClosestEnemyTarget) : SP_OP_NAME(CustomAI_Enemy, FindClosestPlayerTarget), kFirstSearchDelay);
}

void CustomAI_Enemy::Restart() {
    // Each search books its successor, so one left pending would run on beside the new chain and
    // double the searches.
    cancel_scheduled(SP_OP_NAME(CustomAI_Enemy, FindClosestEnemyTarget));
    cancel_scheduled(SP_OP_NAME(CustomAI_Enemy, FindClosestPlayerTarget));
    gos.clear();
    closest = nullptr;
    schedule_first_search();
}

Object* CustomAI_Enemy::FindClosestPlayerTarget() { return search(tags::Player, SP_OP_NAME(CustomAI_Enemy, FindClosestPlayerTarget)); }
Object* CustomAI_Enemy::FindClosestEnemyTarget() { return search(tags::OtherPlayers, SP_OP_NAME(CustomAI_Enemy, FindClosestEnemyTarget)); }

Object* CustomAI_Enemy::search(const std::string& tag, const std::string& again) {
    gos.clear();
    const glm::vec3 me = object().position();
    float best = std::numeric_limits<float>::infinity();
    Object* winner = nullptr;
    world().for_each_with_tag(tag, [&](Object& o) {
        gos.emplace_back(&o);
        glm::vec3 d = o.position() - me;
        // Squared distance gives the same order as distance without a root: an offset of (3, 0, 4)
        // compares as 25.
        float sq = glm::dot(d, d);
        if (sq < best) {  // strictly nearer: on a tie the earlier candidate stays
            best = sq;
            winner = &o;
        }
    });
    // A search that finds nobody leaves the earlier choice standing.
    if (winner) closest = winner;
    if (auto* brain = object().get<fw::SoldierBrain>(); brain && closest) {
        // A soldier's marker stands for the whole soldier: the brain sights and chases its body.
        Object* chosen = closest.get();
        if (auto* other = chosen->get_in_parent<fw::SoldierBrain>()) chosen = &other->object();
        // An unchanged target is left alone, so the brain keeps the targetBrain it has already
        // found.
        if (brain->target.get() != chosen) {
            brain->target = chosen;
            brain->targetBrain.reset();  // the brain finds the soldier behind a bare transform
        }
    }
    schedule(again, kSearchInterval);
    return closest.get();
}

}  // namespace sp::game
