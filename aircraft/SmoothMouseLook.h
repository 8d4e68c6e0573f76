#pragma once
// First-person look: turns per-frame look deltas into yaw and pitch, folds in weapon recoil,
// clamps, and turns the view toward the target with frame-rate independent smoothing. The view
// never rolls. Its public fields are shared with the framework, which reads and writes them.

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/look_control.h"
#include "framework/player_input.h"

namespace sp::game {

class SmoothMouseLook : public Component, public fw::LookControl {
    SP_COMPONENT(SmoothMouseLook)
public:
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    glm::quat xQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
    glm::quat yQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
    float inputY = 0.0f;
    float horizontalDelta = 0.0f;
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;
    glm::quat originalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    Object* myTransform = nullptr;
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;

    // Truncating wrap into (-360, 360), then a clamp.
    static float ClampAngle(float angle, float min, float max);
    // Third person: half-turns toward the given yaw (degrees) and hands the result to the player.
    void RotateWithAnotherTransform(float referenceTransform);

    float maximum_x() const { return maximumX; }
    float minimum_x() const { return minimumX; }

    // What the framework feeds in.
    void AddRecoil(float x, float y) override {
        recoilX += x;
        recoilY += y;
    }
    void RecoverRecoil(float share) override {
        recoilX -= recoilX * share;
        recoilY -= recoilY * share;
    }
    void SetPlayerMovedTime(float time) override { playerMovedTime = time; }
    void SetThirdPerson(bool on) override { thirdPerson = on; }
    // The aiming component rewrites the effective sensitivity from the player's setting.
    float Sensitivity() const override { return sensitivity; }
    void SetSensitivityAmt(float amount) override { sensitivityAmt = amount; }

    void on_start() override;
    void on_frame() override;

private:
    Ref<fw::PlayerInput> InputComponent;
    Ref<Object> playerObj;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
};

// Shortest signed angle from a to b, in -180..180.
float delta_angle(float a, float b);

}  // namespace sp::game
