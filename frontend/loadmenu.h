#pragma once
// The start-up scene's asset-loading bar: a timed presentation of 8 to 10 s with short pauses
// near 35%, 65% and 94%, then the menu scene.

#include "engine/core/component.h"
#include "frontend/loading_screens.h"

namespace sp::game {

class loadmenu : public Component {
    SP_COMPONENT(loadmenu)
public:
    static constexpr const char* kLabelPrefix = "Loading Game Assets ";

    Ref<Image> loadingBar;
    Ref<Label> Loadingpercent;

    void on_start() override;
    Routine LoadingProgress(float maxLoadingTime);
    // The menu comes in `seconds`: the bar runs on to 100% by then, with no more pauses, so it
    // is never cut off part-way.
    void FinishBy(float seconds);

private:
    double finish_at_ = -1.0;  // the game time by which the bar must be full; below 0: its own pace
};

}  // namespace sp::game
