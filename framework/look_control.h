#pragma once
// The first-person look component is game code; the framework only feeds it. A look component
// implements this interface and the framework finds it in the scene (the first one).

namespace sp {
class World;
}

namespace sp::fw {

class LookControl {
public:
    virtual ~LookControl() = default;
    // Weapon kick in degrees: x to the right, y upward. Adds to what is still pending.
    virtual void AddRecoil(float x, float y) = 0;
    // Takes back this share (0 to 1) of the kick still pending, so the view settles on the aim.
    virtual void RecoverRecoil(float share) = 0;
    // Game time at which the player or the camera was moved by the framework (smoothing pauses).
    virtual void SetPlayerMovedTime(float time) = 0;
    virtual void SetThirdPerson(bool on) = 0;
    // The base sensitivity, and the effective one the aiming component writes from it.
    virtual float Sensitivity() const = 0;
    virtual void SetSensitivityAmt(float amount) = 0;
};

LookControl* find_look_control(const World& world);

}  // namespace sp::fw
