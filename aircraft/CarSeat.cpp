/*
 * Moves the player between walking and driving, with driving_ as the one record of which holds.
 * Each frame the use control may call ToggleCar, which picks enter or leave; these two undo each
 * other's changes to the player's legs, the collisions between body and car, and the car's brakes.
 * While driving, the late frame carries the player along with the seat.
 */
#include "aircraft/CarSeat.h"

#include "aircraft/CarController.h"
#include "aircraft/mission_hooks.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/widgets.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"

namespace sp::game {

namespace {
constexpr float kParkingBrake = 10000.0f;
const glm::vec3 kStepOut{-2.4f, 0.0f, 0.0f};  // to the driver's side, in the car's space
}  // namespace

bool CarSeat::in_play() const {
    if (world().time().scale <= 0.0f || MissionHooks::is_over()) return false;
    return !MissionHooks::on_briefing();
}

// Measured across the ground only, so a difference in height doesn't count; exactly 4 units away
// is already out of reach.
bool CarSeat::within_reach() const {
    if (!player || !seat) return false;
    glm::vec3 a = player->object().position(), b = seat->position();
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)) < kReach;
}

void CarSeat::on_start() { park(true); }

void CarSeat::park(bool on) {
    CarController* c = car.get();
    if (!c) return;
    // A car nobody drives stands still and ignores the axes the player walks with.
    c->set_enabled(!on);
    for (WheelCollider* w : {c->WheelFL.get(), c->WheelFR.get(), c->WheelRL.get(), c->WheelRR.get()})
        if (w) {
            w->motor_torque = 0.0f;
            w->steer_angle = on ? 0.0f : w->steer_angle;
            w->brake_torque = on ? kParkingBrake : 0.0f;
        }
}

void CarSeat::ignore_car(bool on) {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    fw::PlayerMovement* legs = player ? player->movement.get() : nullptr;
    CapsuleCollider* body = legs ? legs->capsule.get() : nullptr;
    if (!physics || !body || !car) return;
    std::vector<Collider*> parts;
    car->object().get_all_in_children<Collider>(parts, true);
    for (Collider* c : parts) physics->ignore_collision(*body, *c, on);
}

void CarSeat::enter() {
    if (!player || player->dead()) return;
    driving_ = true;
    if (fw::PlayerMovement* legs = player->movement.get()) legs->set_enabled(false);
    ignore_car(true);
    park(false);
}

void CarSeat::leave() {
    driving_ = false;
    park(true);
    if (!player) return;
    Object& car_body = car ? car->object() : object();
    // Only x and z of this point are used. In a car rolled by 30 degrees, the 2.4 sideways would
    // also lift or sink it by 1.2, so the height comes from the car's own position instead.
    glm::vec3 out = car_body.transform_point(kStepOut);
    if (fw::PlayerMovement* legs = player->movement.get()) {
        legs->set_enabled(true);
        legs->Teleport({out.x, car_body.position().y + 0.9f, out.z}, player->object().rotation());
    }
    // Collisions come back only after the teleport, when the body no longer sits inside the car;
    // the other way round the two could push each other apart.
    ignore_car(false);
}

void CarSeat::ToggleCar() {
    if (driving_) leave();
    else if (in_play() && within_reach()) enter();
}

void CarSeat::on_frame() {
    Input& in = world().input();
    // E, since F already switches autofire. Read as presses, so a tap between two frames counts.
    bool use = in.key("E") || in.button("Use");
    // usePressed_ holds the last frame's state, so holding the control down toggles once and not
    // on each frame.
    if ((use || in.key_pressed("E") || in.button_pressed("Use")) && !usePressed_) ToggleCar();
    usePressed_ = use;
    if (driving_ && (!player || player->dead())) leave();
    bool offer = in_play() && (driving_ || within_reach());
    show(enterButton, offer);
    if (Label* l = enterLabel.get(); l && offer) {
        const char* caption = driving_ ? "LEAVE CAR" : "ENTER CAR";
        if (l->text != caption) l->set_text(caption);
    }
}

void CarSeat::on_late_frame() {
    if (!driving_ || !player || !seat) return;
    player->object().set_position(seat->position());
}

}  // namespace sp::game
