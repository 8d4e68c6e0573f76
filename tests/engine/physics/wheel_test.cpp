/*
 * Drives a four-wheeled car through the physics engine and checks how it rests, sleeps,
 * accelerates, steers, brakes and keeps rolling when another body joins. One builder makes the car
 * in both settings: the first fixture builds it straight into the test world and lets it settle,
 * while the last test builds it inside a registered scene and finds its parts again by name. Tests
 * set torque, steering and brakes on the wheel colliders, run whole physics steps, then read body
 * velocity, wheel rpm or wheel pose. Those settings are written once and stay in force over the
 * steps that follow.
 */
#include "engine/core/scene.h"
#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/alloc_counter.h"

namespace sp {
namespace {

// A 1000 kg car, wheels named front/rear left/right, +Z forward.
struct Car {
    Object* car = nullptr;
    RigidBody* rb = nullptr;
    // These have no default value, unlike the two pointers above, so read them only once
    // build_car's result has been assigned.
    WheelCollider *fl, *fr, *rl, *rr;
};

// The wheels are children of the car, so their positions are relative to it: with the car at y 1
// their centres start at 0.9 and their lowest points at 0.55. Over ground at y 0 the car therefore
// drops a little before its springs take the load.
Car build_car(World& w) {
    Car c;
    c.car = &w.create("car");
    c.car->set_position({0, 1, 0});
    c.rb = &c.car->add<RigidBody>(1000.0f);
    c.car->add<BoxCollider>(glm::vec3(1.8f, 0.6f, 4.0f));
    auto wheel = [&](const char* name, float x, float z) {
        Object& o = w.create(name, c.car);
        o.set_local_position({x, -0.1f, z});
        return &o.add<WheelCollider>(0.35f);
    };
    c.fl = wheel("FL", -0.9f, 1.4f);
    c.fr = wheel("FR", 0.9f, 1.4f);
    c.rl = wheel("RL", -0.9f, -1.4f);
    c.rr = wheel("RR", 0.9f, -1.4f);
    return c;
}

// The car on flat ground, settled on its springs.
struct Wheels : testing::PhysicsTest, Car {
    void SetUp() override {
        ground(0.0f, 200.0f);
        // Assigns only the Car half of the fixture, so tests can use fl, rb and the rest as their
        // own members.
        static_cast<Car&>(*this) = build_car(*w);
        steps(100);
    }
    // Only the rear pair is driven; the front wheels turn just because the car moves.
    void drive(float torque) { rl->motor_torque = rr->motor_torque = torque; }
};

TEST_F(Wheels, CarRestsOnItsWheels) {
    EXPECT_TRUE(fl->is_grounded() && rr->is_grounded());
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.05f);
    glm::vec3 at;
    glm::quat turn;
    rl->get_world_pose(at, turn);
    EXPECT_NEAR(at.y, 0.35f, 0.02f) << "the wheel centre sits one radius above the ground";
    // The box is 0.6 high, so a car lying on its belly would have its centre near 0.3, well below
    // this limit.
    EXPECT_GT(car->position().y, 0.5f) << "the body never touched the ground";
}

// A parked car stops being simulated (no wheel rays) and starts again at the first throttle.
TEST_F(Wheels, AParkedCarFallsAsleepAndTheThrottleWakesIt) {
    steps(240);
    ASSERT_TRUE(rb->is_sleeping());
    const glm::vec3 parked = car->position();
    rl->brake_torque = rr->brake_torque = 500.0f;  // a brake alone keeps it parked
    steps(60);
    EXPECT_TRUE(rb->is_sleeping());
    // Exact equality is intended: a sleeping body is not moved at all, so even a tiny drift would
    // mean it was still being simulated.
    EXPECT_EQ(car->position(), parked);
    EXPECT_TRUE(fl->is_grounded() && rr->is_grounded());
    EXPECT_EQ(rr->rpm(), 0.0f);

    // The brakes come off first so that the throttle alone is what wakes the car.
    rl->brake_torque = rr->brake_torque = 0.0f;
    drive(1000.0f);
    steps(60);
    EXPECT_FALSE(rb->is_sleeping());
    EXPECT_GT(car->position().z, parked.z + 0.3f);
    EXPECT_GT(rr->rpm(), 1.0f);
    EXPECT_NEAR(car->position().y, parked.y, 0.05f) << "still on its springs";
}

TEST_F(Wheels, MotorTorqueTurnsTheWheelsAndDrivesTheCarForward) {
    drive(1000.0f);
    steps(100);
    EXPECT_GT(car->position().z, 1.0f);
    EXPECT_GT(rb->velocity().z, 1.0f);
    // Rolling without slip: rpm = v / r in turns per minute.
    float expected = rb->velocity().z / 0.35f * 60.0f / (2.0f * 3.14159265f);
    // For example, 3.5 units a second on a 0.35 radius is 10 radians a second, or about 95.5 rpm,
    // and the 5 percent margin then allows about 4.8 either way.
    EXPECT_NEAR(rr->rpm(), expected, expected * 0.05f);
    EXPECT_NEAR(fl->rpm(), expected, expected * 0.05f) << "free front wheels roll along";
    EXPECT_LT(std::abs(car->position().x), 0.05f) << "straight ahead";

    drive(-1000.0f);
    // Twice the steps of the forward run, because the torque must first use up the forward speed
    // before the wheels can turn backward.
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
    // Only the horizontal speed counts, so leftover bounce on the springs cannot fail the check.
    EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 0.1f);
    EXPECT_NEAR(rr->rpm(), 0.0f, 1.0f);
}

// A wreck falling in the middle of a drive: a body the scene built hidden joins the world in a
// slot made with the scene, and the car rolls on with the vehicle it had (its wheels' roll carries
// on; nothing is rebuilt).
using WheelsInAScene = testing::PhysicsTest;

TEST_F(WheelsInAScene, ABodyJoiningInPlayLeavesTheCarsVehicleAndTakesASlotMadeAhead) {
    SceneRegistry::instance().add(92, "wheels-join-scene", [](World& world) {
        Object& g = world.create("ground");
        g.set_position({0, -0.5f, 0});
        g.add<BoxCollider>(glm::vec3(400.0f, 1.0f, 400.0f));
        build_car(world);
        Object& wreck = world.create("wreck");
        wreck.set_position({10, 3, 0});
        wreck.add<BoxCollider>(glm::vec3(2.0f));
        wreck.add<RigidBody>(500.0f);
        // Hidden last, once its collider and body are in place, so the scene knows of the body
        // before it ever takes part.
        wreck.set_active(false);
    });
    w->load_scene(92);
    // The pointers build_car returned were dropped inside the scene builder, so the parts are
    // looked up by name. The order must match Car's fields: car, body, FL, FR, RL, RR.
    Car c{w->find_any("car"), w->find_any("car")->get<RigidBody>(), w->find_any("FL")->get<WheelCollider>(),
          w->find_any("FR")->get<WheelCollider>(), w->find_any("RL")->get<WheelCollider>(),
          w->find_any("RR")->get<WheelCollider>()};
    steps(100);
    c.rl->motor_torque = c.rr->motor_torque = 1000.0f;
    steps(60);
    auto roll = [&] {
        glm::vec3 at;
        glm::quat turn;
        c.rl->get_world_pose(at, turn);
        return turn;
    };
    const glm::quat before = roll();
    steps(1);
    // The turn between two poses one step apart, as a single angle; it is the yardstick for the
    // step in which the wreck joins.
    const float one_step = glm::angle(glm::inverse(before) * roll());
    ASSERT_GT(one_step, 0.01f) << "the wheel rolls";

    const glm::quat at_join = roll();
    // Read after roll(), so the difference covers just the activation and the one step after it.
    const std::uint64_t allocations = sp::testing::allocations();
    w->find_any("wreck")->set_active(true);
    steps(1);
    if (sp::testing::counting_allocations()) {
        EXPECT_EQ(sp::testing::allocations() - allocations, 0u) << "the wreck joins in a slot made ahead";
    }
    // The car is still under throttle, so this step may turn the wheel slightly more than the
    // measured one; the 20 percent leaves room for that.
    EXPECT_NEAR(glm::angle(glm::inverse(at_join) * roll()), one_step, one_step * 0.2f) << "the wheel rolls on";
    EXPECT_TRUE(c.rl->is_grounded());
}

}  // namespace
}  // namespace sp
