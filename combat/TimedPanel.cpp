#include "combat/TimedPanel.h"

#include "engine/core/object.h"

namespace sp::game {

void TimedPanel::ShowFor(Object& panel, float seconds) {
    TimedPanel* timer = panel.get<TimedPanel>();
    if (!timer) timer = &panel.add<TimedPanel>();
    panel.set_active(true);
    timer->cancel_scheduled(SP_OP_NAME(TimedPanel, Hide));
    timer->schedule(SP_OP_NAME(TimedPanel, Hide), seconds);
}

void TimedPanel::Hide() { object().set_active(false); }

}  // namespace sp::game
