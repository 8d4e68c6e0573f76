#pragma once
// The menu's loading screen: 3 s after it shows, the mission scene starts loading in the
// background and replaces the menu when it is ready.

#include <memory>

#include "engine/core/component.h"

namespace sp {
struct SceneLoad;
}

namespace sp::game {

class LoadingLevel : public Component {
    SP_COMPONENT(LoadingLevel)
public:
    void on_start() override;
    void Level();
    // Loads the scene whose build index is the stored "LastLevel".
    void startGame();

    static void register_operations(OperationTable& t) {
        SP_OP(t, LoadingLevel, Level);
        SP_OP(t, LoadingLevel, startGame);
    }

private:
    std::shared_ptr<SceneLoad> load_;
};

}  // namespace sp::game
