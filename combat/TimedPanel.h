#pragma once
// A HUD panel that shows for a while and then hides itself; showing it again restarts the wait.

#include "engine/core/component.h"

namespace sp::game {

class TimedPanel : public Component {
    SP_COMPONENT(TimedPanel)
public:
    // Shows the panel on `panel`'s object for `seconds` of game time (adding the timer if needed).
    static void ShowFor(Object& panel, float seconds);
    void Hide();

    static void register_operations(OperationTable& t) { SP_OP(t, TimedPanel, Hide); }
};

}  // namespace sp::game
