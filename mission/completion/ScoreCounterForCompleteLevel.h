#pragma once
// The level reward and its count-up on the completion screen. The reward itself is paid by the
// completion step; this counter only computes it and shows it rising.

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class ScoreCounterForCompleteLevel : public Component {
    SP_COMPONENT(ScoreCounterForCompleteLevel)
public:
    static Ref<ScoreCounterForCompleteLevel> instance;

    float duration = 3.0f;
    int score = 0;
    int target = 0;
    int killed = 0;
    int head = 0;
    int intime = 0;
    int total = 0;
    int x2 = 0;
    Ref<Label> txt;
    Ref<Label> ScoreText;

    void on_start() override;

    // Computes the reward from the head-shot counter and starts the count-up.
    void OnLevelCompleted();
    void HeadShotCount();
    Routine CountTo(int total, float duration);

    static void register_operations(OperationTable& t) {
        SP_OP(t, ScoreCounterForCompleteLevel, OnLevelCompleted);
        SP_OP(t, ScoreCounterForCompleteLevel, HeadShotCount);
    }
};

}  // namespace sp::game
