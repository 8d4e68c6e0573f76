#pragma once
// Getting in and out of the car: near its door the enter control shows; using it (the button,
// F, or the gamepad's left shoulder) seats the player at the wheel, where the movement axes
// drive the car instead of the player's legs, and using it again sets the player down beside it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {
class PlayerController;
}
namespace sp {
class Label;
}

namespace sp::game {

class CarController;

class CarSeat : public Component {
    SP_COMPONENT(CarSeat)
public:
    static constexpr float kReach = 4.0f;

    Ref<CarController> car;
    Ref<Object> seat;         // where the driver sits
    Ref<Object> enterButton;  // the on-screen control
    Ref<Label> enterLabel;
    Ref<fw::PlayerController> player;

    void ToggleCar();
    bool driving() const { return driving_; }

    void on_start() override;
    void on_frame() override;
    void on_late_frame() override;

    static void register_operations(OperationTable& t) { SP_OP(t, CarSeat, ToggleCar); }

private:
    bool in_play() const;
    bool within_reach() const;
    void enter();
    void leave();
    void ignore_car(bool on);
    void park(bool on);

    bool driving_ = false;
    bool usePressed_ = false;
};

}  // namespace sp::game
