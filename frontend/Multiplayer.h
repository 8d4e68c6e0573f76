#pragma once
// Team deathmatch hand-over, part two: 11 s on the matching screen, then the loading picture, then
// the mission scene, whether or not the environment pick has finished.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp::game {

class Multiplayer : public Component {
    SP_COMPONENT(Multiplayer)
public:
    Ref<Object> LoadingPanel;
    std::string multi;  // sprite of the loading picture

    void on_enable() override;
    void Loading();
    void MultiplayerMode();

    static void register_operations(OperationTable& t) {
        SP_OP(t, Multiplayer, Loading);
        SP_OP(t, Multiplayer, MultiplayerMode);
    }
};

}  // namespace sp::game
