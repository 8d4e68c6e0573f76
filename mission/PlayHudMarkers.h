#pragma once
// Far soldiers made readable: a small red marker over the head of each live enemy in view
// beyond `minDistance`, drawn in screen space and hidden while a wall stands between him and the
// camera. The sight checks are spread over frames (a few soldiers a frame), and the markers are
// a fixed pool whose images are switched on and off (the interface's tree never changes), so a
// frame neither walks the world nor allocates.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp {
class Camera;
class Image;
}  // namespace sp
namespace sp::fw {
class SoldierBrain;
class SoldierRegistry;
}  // namespace sp::fw

namespace sp::game {

class EnemyMarkers : public Component {
    SP_COMPONENT(EnemyMarkers)
public:
    static constexpr int kMarkers = 16;

    Ref<fw::SoldierRegistry> registry;
    Ref<Camera> camera;
    float minDistance = 40.0f;
    float headHeight = 2.15f;   // above the feet, where the marker sits
    float recheckTime = 0.25f;  // seconds between two sight checks of one soldier
    int checksPerFrame = 1;

    int shown() const;

    void on_create() override;
    void on_frame() override;

private:
    struct Slot {
        Ref<Object> marker;
        Image* image = nullptr;
        Ref<fw::SoldierBrain> soldier;
        bool clear = false;     // the last sight check found no wall in the way
        double checkedAt = -1.0e9;
    };
    std::array<Slot, kMarkers> slots_{};
    bool sight_clear(const fw::SoldierBrain& soldier) const;
    void show(Slot& s, bool on);
};

// Builds the pool of markers under `hud` (a stretched HUD object) and the component on it.
EnemyMarkers& build_enemy_markers(World& world, Object& hud, fw::SoldierRegistry* registry, Camera* camera);

}  // namespace sp::game
