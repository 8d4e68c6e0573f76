#pragma once
// The mission clock: counts the level's limit down while play is on and ends the mission with
// "Time Over!" when it runs out.

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class CountDownTimer : public Component {
    SP_COMPONENT(CountDownTimer)
public:
    static Ref<CountDownTimer> instance;

    // Remaining seconds; the scene's value stands for missions without a table entry.
    float totalTime = 120.0f;
    Ref<Label> timer;

    void on_start() override;
    void on_frame() override;

    // Writes the display for this time and hands it back.
    float UpdateLevelTimer(float totalSeconds);
    void LevelCompShowAds();

    static void register_operations(OperationTable& t) { SP_OP(t, CountDownTimer, LevelCompShowAds); }
};

}  // namespace sp::game
