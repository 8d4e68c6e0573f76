#pragma once
// A label that shows a slider's value beside it, rewritten only when the value changes.

#include "engine/ui/widgets.h"

namespace sp {

class SliderReadout : public Component {
    SP_COMPONENT(SliderReadout)
public:
    Ref<Slider> slider;
    Ref<Label> label;
    int decimals = 1;  // whole-number sliders show none

    void on_enable() override { refresh(); }
    void on_frame() override;
    void refresh();

private:
    float shown_ = -1e30f;
};

}  // namespace sp
