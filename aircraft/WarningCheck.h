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

// The notice that enemy aircraft are about. It means something only on a level that has them,
// and it waits until the briefing has gone so that it never sits over the objectives; then it
// stays `seconds` and hides itself.
class AircraftNotice : public Component {
    SP_COMPONENT(AircraftNotice)
public:
    float seconds = 4.0f;
    // Called as the mission is built: the first question about a kind of component walks the
    // scene to list them, which belongs to the load rather than to a frame of play.
    static void prepare(World& world);
    void on_enable() override;
    void on_frame() override;
    void Hide();
    static void register_operations(OperationTable& t) { SP_OP(t, AircraftNotice, Hide); }

private:
    void set_visible(bool on);
    bool pending_ = false;
};

}  // namespace sp::game
