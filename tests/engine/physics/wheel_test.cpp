#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sp {
namespace {

// A 1000 kg car on flat ground, wheels named front/rear left/right, +Z forward.
struct Wheels : testing::PhysicsTest {
    Object* car = nullptr;
    RigidBody* rb = nullptr;
    WheelCollider *fl, *fr, *rl, *rr;

    void SetUp() override {
        ground(0.0f, 200.0f);
        car = &w->create("car");
        car->set_position({0, 1, 0});
        rb = &body(*car, 1000.0f);
        car->add<BoxCollider>(glm::vec3(1.8f, 0.6f, 4.0f));
        auto wheel = [&](const char* name, float x, float z) {
            Object& o = w->create(name, car);
            o.set_local_position({x, -0.1f, z});
            return &o.add<WheelCollider>(0.35f);
        };
        fl = wheel("FL", -0.9f, 1.4f);
        fr = wheel("FR", 0.9f, 1.4f);
        rl = wheel("RL", -0.9f, -1.4f);
        rr = wheel("RR", 0.9f, -1.4f);
        steps(100);  // settle on the springs
    }
    void drive(float torque) { rl->motor_torque = rr->motor_torque = torque; }
};

TEST_F(Wheels, CarRestsOnItsWheels) {
    EXPECT_TRUE(fl->is_grounded() && rr->is_grounded());
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.05f);
    glm::vec3 at;
    glm::quat turn;
    rl->get_world_pose(at, turn);
    EXPECT_NEAR(at.y, 0.35f, 0.02f) << "the wheel centre sits one radius above the ground";
    EXPECT_GT(car->position().y, 0.5f) << "the body never touched the ground";
}

TEST_F(Wheels, MotorTorqueTurnsTheWheelsAndDrivesTheCarForward) {
    drive(1000.0f);
    steps(100);
    EXPECT_GT(car->position().z, 1.0f);
    EXPECT_GT(rb->velocity().z, 1.0f);
    // Rolling without slip: rpm = v / r in turns per minute.
    float expected = rb->velocity().z / 0.35f * 60.0f / (2.0f * 3.14159265f);
    EXPECT_NEAR(rr->rpm(), expected, expected * 0.05f);
    EXPECT_NEAR(fl->rpm(), expected, expected * 0.05f) << "free front wheels roll along";
    EXPECT_LT(std::abs(car->position().x), 0.05f) << "straight ahead";

    drive(-1000.0f);
    steps(200);
    EXPECT_LT(rr->rpm(), 0.0f) << "reverse spins them backward";
}

TEST_F(Wheels, SteeringTurnsTheCarAndBrakesStopIt) {
    drive(1000.0f);
    fl->steer_angle = fr->steer_angle = 30.0f;
    steps(100);
    EXPECT_GT(car->position().x, 0.5f) << "positive steer turns right";
    EXPECT_GT(car->euler().y, 10.0f);
    drive(0.0f);
    fl->steer_angle = fr->steer_angle = 0.0f;
    for (auto* wheel : {fl, fr, rl, rr}) wheel->brake_torque = 10000.0f;
    steps(100);
    glm::vec3 v = rb->velocity();
    EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 0.1f);
    EXPECT_NEAR(rr->rpm(), 0.0f, 1.0f);
}

}  // namespace
}  // namespace sp
