#pragma once
// A four-wheel car on wheel colliders: rear-wheel drive from the "Vertical" axis, front-wheel
// steering from the "Horizontal" axis, a hand brake on "Jump", and wheel models that roll and
// steer with their physics wheels.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

namespace sp::game {

class CarController : public Component {
    SP_COMPONENT(CarController)
public:
    static constexpr float kMaxSteer = 30.0f;
    static constexpr float kHandBrakeFactor = 20.0f;

    Ref<WheelCollider> WheelFL, WheelFR, WheelRL, WheelRR;
    Ref<Object> WheelFLtrans, WheelFRtrans, WheelRLtrans, WheelRRtrans;
    Ref<Object> centreofmass;

    void HandBrake();

    void on_start() override;
    void on_physics_step() override;
    void on_frame() override;

    bool braked() const { return braked_; }
    float maxBrakeTorque() const { return maxBrakeTorque_; }
    float maxTorque() const { return maxTorque_; }

    static void register_operations(OperationTable& t) { SP_OP(t, CarController, HandBrake); }

private:
    bool braked_ = false;
    float maxBrakeTorque_ = 500.0f;
    Ref<RigidBody> rb_;
    float maxTorque_ = 1000.0f;
};

}  // namespace sp::game
