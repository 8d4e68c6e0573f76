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
    // When set, the cut belongs to that screen: it never starts while the screen is hidden, and
    // ends at once when the screen goes (a player who starts at once keeps his own view).
    Ref<Object> onlyWhileShown;

    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    void cut(bool to_second);
    bool allowed() const;
    bool cutIn_ = false;
};

// Enables its trigger the first time anything enters this one, and never disables it.
class EdgeClimbTriggerActivate : public Component {
    SP_COMPONENT(EdgeClimbTriggerActivate)
public:
    Ref<Collider> triggerToActivate;
    void on_trigger_enter(Collider& other) override;
};

}  // namespace sp::game

namespace sp::game {

// A notice that hides itself a few seconds after it is shown.
class ShownFor : public Component {
    SP_COMPONENT(ShownFor)
public:
    float seconds = 4.0f;
    void on_enable() override { schedule(SP_OP_NAME(ShownFor, Hide), seconds); }
    void Hide();
    static void register_operations(OperationTable& t) { SP_OP(t, ShownFor, Hide); }
};

}  // namespace sp::game
