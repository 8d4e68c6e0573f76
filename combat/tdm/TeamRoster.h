#pragma once
// The two squads a team deathmatch opens with. They are built when the soldiers' group first
// comes into play (so an environment that is never chosen holds no soldiers): squad mates at
// the player's side's spawn points, enemies of the listed kinds at the enemy side's, each squad
// led by its first soldier, and the enemy side's framework soldiers kept up by a spawner.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

class TeamRoster : public Component {
    SP_COMPONENT(TeamRoster)
public:
    std::vector<Ref<Object>> companionSpawnPoints;
    std::vector<Ref<Object>> enemySpawnPoints;
    int squadMates = 5;
    std::vector<int> enemyKinds{0, 1, 2, 0, 2};  // soldier ids of the enemy squad
    int frameworkEnemies = 2;                       // kept alive by the spawner
    float frameworkRespawnInterval = 3.0f;

    void on_create() override;

private:
    void build_squad(bool enemy);
};

}  // namespace sp::game
