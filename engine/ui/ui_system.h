#pragma once
// Routes pointers (touches, and the mouse as pointer -1) to widgets each frame, and gives the
// renderer and the hit test one shared draw order: canvases by order, then depth first.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace sp {

// Shown objects under shown canvases, back to front. Kept until the interface changes.
const std::vector<Object*>& ui_draw_order(const World& world);

class UiSystem : public WorldSystem {
public:
    static constexpr int kMousePointer = -1;

    void before_frame(World& world) override;
    void on_scene_unloading(World&) override { captures_.clear(); }

    // Host-free entry points (the frame routing uses them too; tests may call them directly).
    void pointer_down(World& world, int id, glm::vec2 pos);
    void pointer_move(World& world, int id, glm::vec2 pos);
    void pointer_up(World& world, int id, glm::vec2 pos);
    // Wheel notches over a point: the scroll view under it moves (positive: on to later items).
    void wheel(World& world, glm::vec2 pos, float notches);

    // A press on a button inside a scroll view that moves this far sideways becomes a scroll.
    static constexpr float kDragThreshold = 12.0f;
    // Reference pixels a wheel notch scrolls.
    static constexpr float kWheelStep = 120.0f;

    // True while a widget holds this pointer (the look pad ignores such pointers).
    bool claimed(int id) const { return captures_.count(id) != 0; }
    // The topmost interactive widget or raycast-target image under the point; with `skip`, the
    // topmost of those it does not pass over (what lies under an overlay, say).
    Object* hit(const World& world, glm::vec2 pos, const std::function<bool(const Object&)>& skip = {}) const;
    InputField* focused_field() const { return focus_.get(); }

private:
    struct Capture {
        Ref<Object> target;
        glm::vec2 last{0.0f};
        glm::vec2 down{0.0f};
        Ref<Object> scroll;  // the scroll view around a pressed button, which takes a drag over
    };
    void drag(Capture& c, glm::vec2 pos);
    std::map<int, Capture> captures_;
    Ref<InputField> focus_;
    bool mouse_was_down_ = false;
    bool hover_known_ = false;
    glm::vec2 hover_at_{0.0f};
    std::uint64_t hover_version_ = 0;
};

}  // namespace sp
