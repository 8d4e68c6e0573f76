#pragma once
// A loading bar shown with the rectangle banner: it fills in 8 s, then the banner and the
// panel close.

#include "engine/core/component.h"
#include "frontend/loading_screens.h"

namespace sp::game {

class LoadingAd : public Component {
    SP_COMPONENT(LoadingAd)
public:
    static constexpr float kSeconds = 8.0f;

    Ref<Image> loadingBar;
    Ref<Label> Loadingpercent;

    void on_enable() override;
    // `disableLoading` changes nothing; the closing routine hides the panel either way.
    Routine LoadBar(float maxLoadingTime, bool disableLoading);
    Routine LoadingProgress(float maxLoadingTime);
};

}  // namespace sp::game
