#pragma once
// Asks for the next interstitial-moment ad when its scene starts.

#include "engine/core/component.h"

namespace sp::game {

class ShowInter : public Component {
    SP_COMPONENT(ShowInter)
public:
    void on_start() override;
};

}  // namespace sp::game
