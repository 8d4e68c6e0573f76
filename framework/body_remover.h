#pragma once
// Removes a dead body `bodyStayTime` seconds after it was enabled, first letting go of the
// arrows stuck in it and of the weapon pickup it carries. Disabled, it waits.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {

class BodyRemover : public Component {
    SP_COMPONENT(BodyRemover)
public:
    float bodyStayTime = 15.0f;
    Ref<Object> dropItem;  // the weapon pickup; left in the scene when the body goes

    // Enables the remover with this stay time (the clock starts now).
    void Begin(float stayTime);
    double startedAt() const { return started_; }

    void on_enable() override;
    void on_frame() override;

private:
    double started_ = 0.0;
};

}  // namespace sp::fw
