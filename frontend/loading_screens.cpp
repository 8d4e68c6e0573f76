/*
 * Turns a fill fraction into a bar and a percent label, and advances both over time.
 */
#include "frontend/loading_screens.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace sp::game {

std::string loading_percent(float fill) {
    float clamped = std::clamp(fill, 0.0f, 1.0f);
    // Truncated, not rounded: 0.999 still gives 99%.
    return std::to_string(static_cast<int>(clamped * 100.0f)) + "%";
}

void LoadingBarView::set_fill(float fill) const {
    if (Image* b = bar.get()) b->set_fill(fill);
}

void LoadingBarView::set_label(float fill, const std::string& prefix) const {
    if (Label* l = label.get()) l->set_text(prefix + loading_percent(fill));
}

Routine fill_bar(World& world, LoadingBarView view, float duration) {
    float t = 0.0f;
    while (t < duration) {
        // Time is added before drawing, so the last pass draws a full bar. A duration of 0 draws
        // nothing and never divides.
        t += world.time().delta;
        view.set_fill(t / duration);
        view.set_label(t / duration);
        co_await end_of_frame();
    }
}


}  // namespace sp::game
