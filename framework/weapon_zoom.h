#pragma once
// Aiming down the sights, on the main camera: while the zoom control is held the view narrows by
// the weapon's zoom, and the look's effective sensitivity is rewritten from its base sensitivity
// (divided by the zoom while zoomed, unchanged otherwise), so aim stays steady through a scope.

#include "engine/core/component.h"

namespace sp::fw {

class WeaponZoom : public Component {
    SP_COMPONENT(WeaponZoom)
public:
    float normalFov = 60.0f;
    float easeRate = 12.0f;  // how quickly the view closes on its target width, per second
    bool zoomed = false;

    // The zoom of the weapon in hand (1 when there is none or it cannot aim).
    float currentZoom() const;
    void on_frame() override;
};

}  // namespace sp::fw
