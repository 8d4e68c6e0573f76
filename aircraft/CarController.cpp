/*
 * Turns the input axes into wheel torque and steering in the physics step, and copies wheel motion
 * onto the visible models each frame. The two callbacks meet in braked_: on_frame samples the hand
 * brake through HandBrake, and on_physics_step lifts the brakes while that flag is clear.
 */
#include "aircraft/CarController.h"

#include "engine/core/world.h"

namespace sp::game {

namespace {
void roll(Object* model, const WheelCollider* wheel, float dt) {
    if (!model || !wheel) return;
    // Revolutions per minute become degrees for this frame: 60 rpm over 0.02 s gives 1 * 360 *
    // 0.02 = 7.2 degrees.
    model->rotate({1.0f, 0.0f, 0.0f}, wheel->rpm() / 60.0f * 360.0f * dt, Space::Self);
}
void steer(Object* model, const WheelCollider* wheel) {
    if (!model || !wheel) return;
    glm::vec3 e = model->local_euler();
    model->set_local_euler({e.x, wheel->steer_angle - e.z, e.z});
}
}  // namespace

void CarController::on_start() {
    rb_ = object().get<RigidBody>();
    if (rb_ && centreofmass) rb_->set_center_of_mass(centreofmass->local_position());
}

void CarController::on_physics_step() {
    Input& in = world().input();
    WheelCollider* all[] = {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()};
    // HandBrake sets brake torque but does not clear it, so a release takes effect here, on the
    // next physics step.
    if (!braked_)
        for (auto* w : all)
            if (w) w->brake_torque = 0.0f;
    float throttle = in.axis("Vertical");
    for (auto* w : {WheelRL.get(), WheelRR.get()})
        if (w) w->motor_torque = maxTorque_ * throttle;
    float steer_angle = in.axis("Horizontal") * kMaxSteer;
    for (auto* w : {WheelFL.get(), WheelFR.get()})
        if (w) w->steer_angle = steer_angle;
}

void CarController::HandBrake() {
    braked_ = world().input().button("Jump");
    if (!braked_) return;
    for (auto* w : {WheelRL.get(), WheelRR.get()})
        if (w) {
            // With the default fields this is 500 * 20 = 10000.
            w->brake_torque = maxBrakeTorque_ * kHandBrakeFactor;
            w->motor_torque = 0.0f;
        }
}

void CarController::on_frame() {
    HandBrake();
    float dt = world().time().delta;
    roll(WheelFLtrans.get(), WheelFL.get(), dt);
    roll(WheelFRtrans.get(), WheelFR.get(), dt);
    roll(WheelRLtrans.get(), WheelRL.get(), dt);
    roll(WheelRRtrans.get(), WheelRR.get(), dt);
    steer(WheelFLtrans.get(), WheelFL.get());
    steer(WheelFRtrans.get(), WheelFR.get());
}

}  // namespace sp::game
