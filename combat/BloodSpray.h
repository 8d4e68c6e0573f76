#pragma once
// The burst of blood a struck soldier gives off: a short puff at the spray's position.

#include "engine/core/component.h"

namespace sp::game {

class BloodSpray : public Component {
    SP_COMPONENT(BloodSpray)
public:
    float size = 0.3f;
    int plays() const { return plays_; }
    void Play();

    static void register_operations(OperationTable& t) { SP_OP(t, BloodSpray, Play); }

private:
    int plays_ = 0;
};

}  // namespace sp::game
