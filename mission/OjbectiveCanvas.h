#pragma once
// Shows a canvas and hides a camera object once the plane leaves this trigger volume.

#include "engine/core/component.h"

namespace sp::game {

class OjbectiveCanvas : public Component {
    SP_COMPONENT(OjbectiveCanvas)
public:
    Ref<Object> Canvas;
    Ref<Object> Camera;

    void on_trigger_exit(Collider& other) override;
};

}  // namespace sp::game
