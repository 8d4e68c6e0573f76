/*
 * Starts a background scene load, either the mission scene after a three-second delay or, through
 * startGame, the stored scene index, and keeps the load's handle in load_.
 */
#include "frontend/LoadingLevel.h"

#include "engine/core/world.h"
#include "frontend/loading_screens.h"
#include "names/scenes.h"
#include "names/store_keys.h"

namespace sp::game {

void LoadingLevel::on_start() { schedule(SP_OP_NAME(LoadingLevel, Level), 3.0f); }

void LoadingLevel::Level() { load_ = world().load_scene_async_if_built(scenes::Mission.index, "LoadingLevel"); }

void LoadingLevel::startGame() {
    load_ = world().load_scene_async_if_built(keys::read(world().store(), keys::LastLevel), "LoadingLevel");
}

}  // namespace sp::game
