/*
 * Compares the slider's value with the last one shown each frame and formats it into the label
 * when they differ.
 */
#include "engine/ui/slider_readout.h"

#include <cmath>
#include <cstdio>

namespace sp {

void SliderReadout::on_frame() {
    if (slider && slider->value() != shown_) refresh();
}

void SliderReadout::refresh() {
    // Returning before shown_ is updated lets on_frame() try again until a label is set.
    if (!slider || !label) return;
    shown_ = slider->value();
    char text[32];
    int places = slider->whole_numbers ? 0 : decimals;
    std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(shown_));
    label->set_text(text);
}

}  // namespace sp
