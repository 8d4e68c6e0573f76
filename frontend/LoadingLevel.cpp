#include "frontend/LoadingLevel.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "names/scenes.h"

namespace sp::game {

namespace {
constexpr int kMissionScene = scenes::Mission.index;
}

void LoadingLevel::on_start() { schedule(SP_OP_NAME(LoadingLevel, Level), 3.0f); }

void LoadingLevel::Level() {
    if (!SceneRegistry::instance().by_index(kMissionScene)) {
        log::error("LoadingLevel: no mission scene in this build");
        return;
    }
    load_ = world().load_scene_async(kMissionScene);
}

}  // namespace sp::game
