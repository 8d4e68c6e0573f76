/*
 * Accumulates look input into a yaw and a pitch and turns this object by them. on_start takes the
 * base orientation from the parent; on_frame adds the input, folds in recoil, clamps, and then
 * eases toward the result. In third person RotateWithAnotherTransform applies the yaw instead and
 * turns playerObj too. The clamp must follow the recoil step, because its pitch limits depend on
 * the recoil still pending.
 */
#include "aircraft/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "framework/camera_rig.h"
#include "engine/physics/rigid_body.h"

namespace sp::game {

namespace {
// Normalised linear interpolation along the shorter arc.
glm::quat nlerp(glm::quat a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation; flipping b here selects the shorter way
    // round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                    a.z + (b.z - a.z) * t));
}
}  // namespace

float delta_angle(float a, float b) {
    float d = b - a;
    // floor brings negative differences into 0 to 360 as well. From 350 to 10, -340 becomes 20;
    // from 10 to 350, 340 becomes -20 after the next test.
    d -= std::floor(d / 360.0f) * 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // fmod keeps the sign, so 370 becomes 10 and -370 becomes -10 before the clamp.
    float a = std::fmod(angle, 360.0f);
    return std::clamp(a, min, max);
}

void SmoothMouseLook::on_start() {
    if (auto* rig = fw::CameraRig::main(world())) playerObj = rig->playerObj.get();
    InputComponent = world().find_component<fw::PlayerInput>(true);
    // Physics must not turn the view.
    if (auto* body = object().get<RigidBody>()) body->set_freeze_rotation(true);
    myTransform = &object();
    glm::vec3 base{0.0f};
    if (Object* p = object().parent()) base = p->euler();
    originalRotation = quat_from_euler({base.x, base.y, 0.0f});
    sensitivityAmt = sensitivity;
    world().input().cursor_visible = false;
}

void SmoothMouseLook::on_frame() {
    if (thirdPerson) {
        minimumY = -50.0f;
        maximumY = 20.0f;
    } else {
        minimumY = -80.0f;
        maximumY = 80.0f;
    }
    const Time& time = world().time();
    // Paused: hand the cursor back and leave the view alone.
    if (time.scale <= 0.0f || time.smoothed_delta <= 0.0f) {
        world().input().cursor_locked = false;
        world().input().cursor_visible = true;
        return;
    }
    float lookX = InputComponent ? InputComponent->lookX : 0.0f;
    float lookY = InputComponent ? InputComponent->lookY : 0.0f;
    float stepX = lookX * sensitivityAmt * time.scale;
    float stepY = lookY * sensitivityAmt * time.scale;

    float previousYaw = rotationX;
    // During dzAiming the input is not added, but recoil and the clamps below still apply.
    if (!dzAiming) {
        rotationX += stepX;
        rotationY += invertVerticalLook ? -stepY : stepY;
    }
    // A pending kick is folded in only when one frame's drag would overshoot the limit by it.
    if (maximumY - stepY < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - stepX < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the pending kick so that rotationY + recoilY stays within them: with a
    // maximum of 80 and a kick of 5, rotationY stops at 75.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    if (thirdPerson) RotateWithAnotherTransform(rotationX);

    xQuaternion = glm::angleAxis(glm::radians(rotationX + recoilX), glm::vec3(0, 1, 0));
    yQuaternion = glm::angleAxis(glm::radians(rotationY + recoilY), glm::vec3(-1, 0, 0));
    // Taken the short way round, so a yaw that wraps from 359 to 1 reports 2 and not -358.
    horizontalDelta = delta_angle(previousYaw, rotationX);
    if (thirdPerson) return;

    glm::quat target = originalRotation * xQuaternion * yQuaternion;
    if (time.time > playerMovedTime + 0.1) {
        // At normal time scale and 1/60 s per frame, t equals smoothSpeed. The division cannot
        // meet a zero scale, as the paused case returned earlier.
        float t = std::clamp(smoothSpeed * time.smoothed_delta * 60.0f / time.scale, 0.0f, 1.0f);
        object().set_rotation(glm::slerp(object().rotation(), target, t));
    } else {
        object().set_rotation(target);
    }
    glm::vec3 e = object().euler();
    // Easing between two orientations can bring in roll, so it is removed each frame.
    object().set_euler({e.x, e.y, 0.0f});
}

void SmoothMouseLook::RotateWithAnotherTransform(float referenceTransform) {
    glm::vec3 own = object().euler();
    glm::quat target = quat_from_euler({own.x, referenceTransform, own.z});
    // Covers half the remaining turn on each call; playerObj then receives this eased rotation,
    // not the target.
    object().set_rotation(nlerp(object().rotation(), target, 0.5f));
    if (playerObj) playerObj->set_rotation(object().rotation());
}

}  // namespace sp::game
