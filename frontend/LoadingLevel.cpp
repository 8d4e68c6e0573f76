/*
 * Leaves the loading scene for the mission 3 s after the start, loading it in the background.
 */
#include "frontend/LoadingLevel.h"

#include "engine/core/world.h"
#include "frontend/loading_screens.h"
#include "names/scenes.h"
#include "names/store_keys.h"

namespace sp::game {

void LoadingLevel::on_start() { schedule(SP_OP_NAME(LoadingLevel, Level), 3.0f); }

void LoadingLevel::Level() { load_ = change_scene_async(world(), scenes::Mission.index, "LoadingLevel"); }

// Loads the scene stored under LastLevel rather than the fixed mission, replacing any handle in
// load_.
void LoadingLevel::startGame() {
    load_ = change_scene_async(world(), keys::read(world().store(), keys::LastLevel), "LoadingLevel");
}

}  // namespace sp::game
