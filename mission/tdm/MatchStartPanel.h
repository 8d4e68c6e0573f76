#pragma once
// The team deathmatch start panel: its start control spawns the player, then closes it.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

class MatchStartPanel : public Component {
    SP_COMPONENT(MatchStartPanel)
public:
    void Close() { object().set_active(false); }
    static void register_operations(OperationTable& t) { SP_OP(t, MatchStartPanel, Close); }
};

}  // namespace sp::game
