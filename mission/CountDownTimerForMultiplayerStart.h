#pragma once
// The short start countdown: whole seconds, then "GO!", then it hides itself.

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class CountDownTimerForMultiplayerStart : public Component {
    SP_COMPONENT(CountDownTimerForMultiplayerStart)
public:
    Ref<Label> timer;
    float totalTime = 3.4f;

    void on_frame() override;
    float UpdateLevelTimer(float totalSeconds);
    void GoTextOff();

    static void register_operations(OperationTable& t) { SP_OP(t, CountDownTimerForMultiplayerStart, GoTextOff); }
};

}  // namespace sp::game
