#pragma once
// Target picking of a team deathmatch soldier: every 5 s (the first time 0.5 s after it comes
// into play) it hands its brain the nearest foe. Enemies look among objects tagged "Player" (the
// player and the player's squad), squad mates among those tagged "OtherPlayers".

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

class CustomAI_Enemy : public Component {
    SP_COMPONENT(CustomAI_Enemy)
public:
    static constexpr float kFirstSearchDelay = 0.5f;
    static constexpr float kSearchInterval = 5.0f;

    std::vector<Ref<Object>> gos;  // candidates of the last search
    Ref<Object> closest;           // the current choice, kept between searches
    bool isCompanion = false;

    Object* FindClosestPlayerTarget();
    Object* FindClosestEnemyTarget();
    // Forgets its choice and searches again as a soldier just come into play does.
    void Restart();

    static void register_operations(OperationTable& t) {
        t.add("FindClosestPlayerTarget", &CustomAI_Enemy::search_players);
        t.add("FindClosestEnemyTarget", &CustomAI_Enemy::search_enemies);
    }
    void on_create() override;
    void on_start() override;

private:
    void schedule_first_search();
    Object* search(const std::string& tag, const std::string& again);
    void search_players() { FindClosestPlayerTarget(); }
    void search_enemies() { FindClosestEnemyTarget(); }

    bool isDemolitionMode = true;  // read by no step
};

}  // namespace sp::game
