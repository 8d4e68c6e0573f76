/*
 * Fills a team deathmatch with its soldiers. The templates are registered first, since the drop
 * pool and the spawner refer to them by name; then both squads are built, then the pool of weapon
 * drops and, when any framework enemies are wanted, their spawner. The spawner copies the enemy
 * spawn points after build_squad has cleared that list of empty references.
 */
#include "combat/tdm/TeamRoster.h"

#include <string>

#include "combat/tdm/SquadMemberSetter.h"
#include "combat/tdm/tdm_soldiers.h"
#include "engine/core/world.h"
#include "framework/object_pool.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "squad/squad_captain.h"

namespace sp::game {

namespace {
constexpr float kRowSpacing = 2.5f;
}

void TeamRoster::on_create() {
    register_tdm_templates();
    build_squad(false);
    build_squad(true);
    World& w = world();
    w.begin_build();
    auto& drops = w.create("WeaponDrops", &object()).add<fw::ObjectPool>();
    drops.templateName = kWeaponDropTemplate;
    drops.size = kWeaponDropPoolSize;
    w.end_build();
    // The kill that first looks for the pool finds its class listed already.
    w.for_each_component<fw::ObjectPool>([](fw::ObjectPool&) {});
    if (frameworkEnemies > 0) {
        Object& holder = world().create("SoldierGoodNPCSpawner", &object());
        auto& spawner = holder.add<fw::SoldierSpawner>();
        spawner.soldierTemplate = kFrameworkEnemyTemplate;
        spawner.spawnPoints = enemySpawnPoints;
        spawner.maxAlive = frameworkEnemies;
        spawner.spawnInterval = frameworkRespawnInterval;
        spawner.revive.set([](fw::SoldierBrain& brain, const glm::vec3& position, const glm::quat& rotation) {
            return revive_framework_enemy(brain.object(), position, rotation);
        });
    }
}

void TeamRoster::build_squad(bool enemy) {
    auto& points = enemy ? enemySpawnPoints : companionSpawnPoints;
    // Empty references go before anything else, since the loop dereferences its point and takes k
    // modulo the list's size. This edits the member list itself, not a copy.
    std::erase_if(points, [](const Ref<Object>& p) { return !p; });
    int count = enemy ? static_cast<int>(enemyKinds.size()) : squadMates;
    if (points.empty() || count <= 0) return;
    World& w = world();
    w.begin_build();
    Object* lead = nullptr;
    std::vector<Ref<squad::SquadFollower>> followers;
    for (int k = 0; k < count; ++k) {
        // Round the spawn points, a row further back each time round.
        Object& at = *points[k % points.size()];
        glm::vec3 back = -at.forward();
        // Integer division picks the row: with two points, soldiers 0 and 1 stand on them, 2 and 3
        // stand 2.5 behind, and 4 is at the first point again, 5.0 behind.
        glm::vec3 feet = at.position() + back * (kRowSpacing * static_cast<float>(k / points.size()));
        float yaw = at.euler().y;
        int id = enemy ? enemyKinds[k] : 0;
        std::string name = enemy ? squad_enemy_template(id) : std::string(kSquadMateTemplate);
        Object& s = build_squad_soldier(w, name, enemy, id, &object(), feet, yaw);
        if (!lead) {
            lead = &s;
            s.add<squad::SquadCaptain>();
        } else {
            followers.emplace_back(&s.add<squad::SquadFollower>());
        }
    }
    // The count was above zero, so lead is set by now; a squad of one has a captain and an empty
    // follower list.
    auto& setter = lead->add<SquadMemberSetter>();
    setter.captain = lead->get<squad::SquadCaptain>();
    setter.squadMembers = std::move(followers);
    w.end_build();
}

}  // namespace sp::game
