#pragma once
// What the loading screens share: the percent text, a bar with its label, a timed fill, and
// scene changes that report a scene missing from the build instead of failing.

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace sp {
class Image;
class Label;
class World;
struct SceneLoad;
}  // namespace sp

namespace sp::game {

// The fill clamped to 0 ... 1, times 100, truncated, then "%": "37%".
std::string loading_percent(float fill);

// A bar and its label; the scene may leave either empty.
struct LoadingBarView {
    Ref<Image> bar;
    Ref<Label> label;
    void set_fill(float fill) const;
    void set_label(float fill, const std::string& prefix = "") const;
};

// Fills the bar over `duration` seconds of frame time, the label following every frame.
Routine fill_bar(World& world, LoadingBarView view, float duration);

}  // namespace sp::game
