#pragma once
// A marker some enemy objects carry; it has no fields and does nothing.

#include "engine/core/component.h"

namespace sp::game {

class Custom_EnemyHealth : public Component {
    SP_COMPONENT(Custom_EnemyHealth)
};

}  // namespace sp::game
