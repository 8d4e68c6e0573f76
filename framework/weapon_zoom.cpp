/*
 * Decides each frame whether the player is aiming, eases the camera's field of view toward the
 * matching width and rescales the look sensitivity, reaching the input through the camera rig on
 * its own object and the weapon through the shared current one.
 */
#include "framework/weapon_zoom.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "framework/camera_rig.h"
#include "framework/look_control.h"
#include "framework/player_input.h"
#include "framework/weapon_behaviour.h"

namespace sp::fw {

float WeaponZoom::currentZoom() const {
    WeaponBehaviour* w = WeaponBehaviour::current.get();
    return w && w->stats.zoom > 1.0f ? w->stats.zoom : 1.0f;
}

void WeaponZoom::on_frame() {
    const PlayerInput* input = nullptr;
    if (auto* rig = object().get<CameraRig>(); rig && rig->playerObj) input = rig->playerObj->get<PlayerInput>();
    WeaponBehaviour* w = WeaponBehaviour::current.get();
    zoomed = input && input->zoomHold && w && !w->reloading && currentZoom() > 1.0f;
    float zoom = zoomed ? currentZoom() : 1.0f;
    if (Camera* cam = object().get<Camera>()) {
        float want = normalFov / zoom;
        // The clamp stops a long frame from overshooting: at rate 12 a 0.1 s frame gives 1.2, cut
        // to 1, which lands on the target.
        float t = std::clamp(easeRate * world().time().delta, 0.0f, 1.0f);
        cam->field_of_view += (want - cam->field_of_view) * t;
    }
    if (LookControl* look = find_look_control(world())) look->SetSensitivityAmt(look->Sensitivity() / zoom);
}

}  // namespace sp::fw
