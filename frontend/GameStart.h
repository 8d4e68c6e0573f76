#pragma once
// Launch reporting and device settings of the start-up scene, then the hand-over to the menu:
// the interstitial moment after 3 s, the menu 3 s later. Back from a mission it only shows the
// loading screen.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Object;
}

namespace sp::game {

class GameStart : public Component {
    SP_COMPONENT(GameStart)
public:
    static constexpr int kTargetFrameRate = 300;
    static constexpr int kSmallDeviceMb = 800;  // below this, textures drop their largest levels
    static constexpr int kSmallDeviceTextureLimit = 3;
    // The loading screen shows this long before the menu replaces it; its bar is full for the
    // last part of it.
    static constexpr float kMenuDelay = 3.0f;
    static constexpr float kFullBarShown = 0.25f;

    Ref<Object> loading;
    // The launch has been reported in this process.
    static bool userStartedTheGame;

    void on_create() override;
    void on_start() override;
    void VideoClosed();
    void Level();

    static void register_operations(OperationTable& t) {
        SP_OP(t, GameStart, VideoClosed);
        SP_OP(t, GameStart, Level);
    }
};

}  // namespace sp::game
