/*
 * Checks the choice, records it in the store, the level selection and the menu record, then loads
 * the mission scene.
 */
#include "mission/mission_start.h"

#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "mission/level_table.h"
#include "names/scenes.h"
#include "names/store_keys.h"

namespace sp::game {

bool start_mission(World& world, const MissionChoice& choice) {
    using Kind = MissionChoice::Kind;
    if (choice.kind == Kind::Level && (choice.level < 1 || choice.level > kLevelCount))
        throw std::invalid_argument("level must be 1 to " + std::to_string(kLevelCount));
    // Both checks come before the first write, so a refused start leaves the earlier choice
    // intact.
    if (!SceneRegistry::instance().by_index(scenes::Mission.index)) return false;

    Store& store = world.store();
    switch (choice.kind) {
        case Kind::Level:
            keys::write(store, keys::LastLevel, choice.level);
            // Takes the same 1-based number as the store, not a row index.
            LevelSelection::selectedLvlIdx = choice.level;
            break;
        case Kind::Practice:
            choose_practice(store);
            break;
        case Kind::TeamDeathmatch:
            keys::write(store, keys::LastLevel, kTeamDeathmatch);
            // Stored unchecked; battlefields::name reads anything but 1 as the first battlefield.
            keys::write(store, keys::index, choice.environment);
            break;
    }
    // Assigned for every kind, so a campaign or practice start clears the mode an earlier team
    // deathmatch set.
    MainUI::Record(world).MultiplayerMode = choice.kind == Kind::TeamDeathmatch;
    // A mission left from the pause panel or the end screens may have stopped the clock.
    world.time().scale = 1.0f;
    world.load_scene(scenes::Mission.index);
    return true;
}

}  // namespace sp::game
