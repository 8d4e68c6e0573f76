/*
 * Shows a panel's object and hides it later through a scheduled Hide, cancelling any earlier one
 * first so an old wait cannot cut a new showing short.
 */
#include "combat/TimedPanel.h"

#include "engine/core/object.h"

namespace sp::game {

TimedPanel& TimedPanel::On(Object& panel) {
    if (TimedPanel* timer = panel.get<TimedPanel>()) return *timer;
    return panel.add<TimedPanel>();
}

void TimedPanel::ShowFor(Object& panel, float seconds) {
    TimedPanel* timer = &On(panel);
    panel.set_active(true);
    timer->cancel_scheduled(SP_OP_NAME(TimedPanel, Hide));
    timer->schedule(SP_OP_NAME(TimedPanel, Hide), seconds);
}

void TimedPanel::Hide() { object().set_active(false); }

}  // namespace sp::game
