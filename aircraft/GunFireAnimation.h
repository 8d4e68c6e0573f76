#pragma once
// What the weapon model's fire animation calls by name, through the class's operations (as
// animation events and scene controls call anything): the shot's sound, and a note of the
// animation that just played.

#include "engine/core/component.h"

namespace sp::game {

class GunFireAnimation : public Component {
    SP_COMPONENT(GunFireAnimation)
public:
    void start();
    void AfterPlayThisAnimation();
    static void register_operations(OperationTable& t) {
        SP_OP(t, GunFireAnimation, start);
        SP_OP(t, GunFireAnimation, AfterPlayThisAnimation);
    }
};

}  // namespace sp::game
