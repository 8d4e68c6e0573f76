/*
 * Runs the start-up bar as one routine and then opens the menu. The fill is elapsed time over a
 * random total, until FinishBy sets a deadline that the same loop steers towards.
 */
#include "frontend/loadmenu.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "frontend/loading_screens.h"
#include "names/scenes.h"

namespace sp::game {

namespace {
struct Window {
    float from, to;
};
constexpr std::array<Window, 3> kPauses = {{{0.35f, 0.36f}, {0.65f, 0.66f}, {0.94f, 0.95f}}};
}  // namespace

void loadmenu::on_start() { start_routine(LoadingProgress(world().random().range(8.0f, 10.0f))); }

// A negative delay counts as now, which keeps finish_at_ from looking unset.
void loadmenu::FinishBy(float seconds) { finish_at_ = world().time().time + std::max(0.0f, seconds); }

Routine loadmenu::LoadingProgress(float maxLoadingTime) {
    LoadingBarView view{loadingBar, Loadingpercent};
    // One pause per window however many frames land inside it, so the bar keeps the same
    // rhythm at any frame rate.
    std::array<bool, kPauses.size()> paused{};
    float t = 0.0f;
    while (t < maxLoadingTime) {
        float dt = world().time().delta;
        t += dt;
        if (finish_at_ >= 0.0) {
            // Closing the rest of the way evenly over the time left.
            float fill_now = std::min(1.0f, t / maxLoadingTime);
            double left = finish_at_ - world().time().time;
            // With 0.5 s left and a 0.1 s frame the share is 0.2, so a fill of 0.6 moves to 0.68.
            // On the last frame the share is 1.
            float share = left > dt ? static_cast<float>(dt / left) : 1.0f;
            float fill = fill_now + (1.0f - fill_now) * share;
            // Written back so that a full bar also ends the loop.
            t = fill * maxLoadingTime;
            view.set_fill(fill);
            view.set_label(fill, kLabelPrefix);
            co_await end_of_frame();
            continue;
        }
        float fill = t / maxLoadingTime;
        view.set_fill(fill);
        for (std::size_t i = 0; i < kPauses.size(); ++i) {
            if (paused[i] || fill <= kPauses[i].from || fill >= kPauses[i].to) continue;
            paused[i] = true;
            // The wait is not added to t, so each pause makes the run about a second longer.
            co_await seconds(1.0f);
        }
        view.set_label(fill, kLabelPrefix);
        co_await end_of_frame();
    }
    co_await seconds(2.0f);
    world().load_scene_if_built(scenes::Menu.index, "loadmenu");
}

}  // namespace sp::game
