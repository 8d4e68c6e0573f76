#pragma once
// A camera cut while a scripted aircraft ("PlaneC") passes through this trigger: the warning
// sounds, the cut-in camera takes over, and the normal camera returns when it leaves.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

class WarningCheck : public Component {
    SP_COMPONENT(WarningCheck)
public:
    Ref<Object> cam1;
    Ref<Object> cam2;

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    void cut(bool to_second);
};

// Enables its trigger the first time anything enters this one, and never disables it.
class EdgeClimbTriggerActivate : public Component {
    SP_COMPONENT(EdgeClimbTriggerActivate)
public:
    Ref<Collider> triggerToActivate;
    void on_trigger_enter(Collider& other) override;
};

}  // namespace sp::game
