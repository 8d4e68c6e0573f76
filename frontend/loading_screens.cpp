/*
 * Gives the loading screens their progress display and their guarded scene changes. fill_bar
 * drives a LoadingBarView once per frame, and both scene changes first ask the registry whether
 * the build index exists.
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
    // The cast truncates, so 0.375 shows 37%, and 100% appears only at a full bar.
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
    // Time is added before drawing, so the last step can overshoot: 2.1 s of 2 s passes a fill of
    // 1.05, which the label clamps to 100%. A duration of 0 or less draws nothing.
    while (t < duration) {
        t += world.time().delta;
        view.set_fill(t / duration);
        view.set_label(t / duration);
        co_await end_of_frame();
    }
}

namespace {
bool built(int build_index, const char* who) {
    if (SceneRegistry::instance().by_index(build_index)) return true;
    log::error("{}: no scene with build index {} in this build", who, build_index);
    return false;
}
}  // namespace

void change_scene(World& world, int build_index, const char* who) {
    if (built(build_index, who)) world.load_scene(build_index);
}

std::shared_ptr<SceneLoad> change_scene_async(World& world, int build_index, const char* who) {
    // Null means the scene is not registered, so a caller must test the result before using it.
    return built(build_index, who) ? world.load_scene_async(build_index) : nullptr;
}

}  // namespace sp::game
