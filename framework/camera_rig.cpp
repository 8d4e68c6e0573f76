/*
 * Keeps the view mode in step with the look component, and finds the rig for other code.
 */
#include "framework/camera_rig.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "framework/look_control.h"

namespace sp::fw {

void CameraRig::SetThirdPerson(bool on) {
    thirdPerson = on;
    if (LookControl* look = find_look_control(world())) look->SetThirdPerson(on);
}

CameraRig* CameraRig::main(const World& world) {
    if (Camera* cam = main_camera(world))
        if (auto* rig = cam->object().get<CameraRig>()) return rig;
    // Reached also when the main camera carries no rig; may give null.
    return world.find_component<CameraRig>();
}

}  // namespace sp::fw
