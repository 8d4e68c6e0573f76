/*
 * Counts totalTime down by frame time and shows the rounded seconds. Once they reach zero or less
 * it shows "GO!" and schedules the object's deactivation.
 */
#include "mission/CountDownTimerForMultiplayerStart.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "mission/clock_format.h"

namespace sp::game {

void CountDownTimerForMultiplayerStart::on_frame() {
    totalTime -= world().time().delta;
    UpdateLevelTimer(totalTime);
}

float CountDownTimerForMultiplayerStart::UpdateLevelTimer(float totalSeconds) {
    int s = rounded_seconds(totalSeconds);
    if (s <= 0) {
        if (timer) timer->set_text("GO!");
        // Scheduled outside the label test, so the object hides itself even without a label.
        schedule(SP_OP_NAME(CountDownTimerForMultiplayerStart, GoTextOff), 1.0f);
    } else if (timer) {
        timer->set_text(two_digits(s));
    }
    return totalSeconds;
}

void CountDownTimerForMultiplayerStart::GoTextOff() { object().set_active(false); }

}  // namespace sp::game
