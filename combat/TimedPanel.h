#pragma once
// A HUD panel that shows for a while and then hides itself; showing it again restarts the wait.

#include "engine/core/component.h"

namespace sp::game {

class TimedPanel : public Component {
    SP_COMPONENT(TimedPanel)
public:
    // Shows the panel on `panel`'s object for `seconds` of game time (adding the timer if needed).
    static void ShowFor(Object& panel, float seconds);
    // The panel's timer, added if needed; a panel built with it shows in play without building.
    static TimedPanel& On(Object& panel);
    void Hide();

    static void register_operations(OperationTable& t) { SP_OP(t, TimedPanel, Hide); }
};

}  // namespace sp::game
