// The car on its wheel colliders, the camera cut for "PlaneC", the climb enabler, the decorative
// movers and the menu's weapon model.

#include <cmath>

#include "aircraft/CarController.h"
#include "aircraft/GunRotate.h"
#include "aircraft/WarningCheck.h"
#include "aircraft/movers.h"
#include "content/arena_furniture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "names/tags.h"
#include "tests/aircraft/aircraft_fixture.h"

namespace sp::game::testing {
namespace {

struct CarTest : AircraftTest {
    // Builds the car just above the ground and lets it settle before its controller is enabled, so
    // the tests start from a car at rest on its wheels. The ground has to exist first or the car
    // would fall.
    CarController& car() {
        ground();
        Object& root = w->create("Scene");
        Object& c = content::build_car(*w, root, {0, 0.1f, 0}, 0.0f, {});
        w.seconds(1.0f);  // settles on its wheels
        auto& cc = *c.get<CarController>();
        cc.set_enabled(true);  // someone at the wheel
        return cc;
    }
    // A key stays down across frames until it is released with false.
    void hold(const char* key, bool down) {
        if (down) w->input().key_down(key);
        else w->input().key_up(key);
    }
};

TEST_F(CarTest, HandBrakeHoldsTheRearWheelsUntilReleased) {
    CarController& cc = car();
    hold("W", true);
    w.seconds(0.5f);
    EXPECT_FLOAT_EQ(cc.WheelRL->motor_torque, 1000.0f);
    hold("Space", true);
    w.frames(1);
    EXPECT_TRUE(cc.braked());
    for (auto* rear : {cc.WheelRL.get(), cc.WheelRR.get()}) EXPECT_FLOAT_EQ(rear->brake_torque, 10000.0f);
    // The hand brake acts on the rear wheels alone, so the front ones must stay free.
    for (auto* front : {cc.WheelFL.get(), cc.WheelFR.get()}) EXPECT_FLOAT_EQ(front->brake_torque, 0.0f);
    hold("Space", false);
    // A frame of 1/60 s can pass without a physics step of 0.02 s, while two such frames last
    // 0.033 s and hold at least one.
    w.frames(2);  // the next physics step clears every brake
    EXPECT_FALSE(cc.braked());
    for (auto* wheel : {cc.WheelFL.get(), cc.WheelFR.get(), cc.WheelRL.get(), cc.WheelRR.get()})
        EXPECT_FLOAT_EQ(wheel->brake_torque, 0.0f);
}

TEST_F(CarTest, FullLeftSteersBothFrontWheelsAndTheirModels) {
    CarController& cc = car();
    hold("A", true);
    w.frames(3);
    for (auto [wheel, model] : {std::pair{cc.WheelFL.get(), cc.WheelFLtrans.get()}, std::pair{cc.WheelFR.get(), cc.WheelFRtrans.get()}}) {
        EXPECT_FLOAT_EQ(wheel->steer_angle, -30.0f);
        // Steering by an angle a turns the x axis to (cos a, 0, -sin a), so atan2(-z, x) gives a
        // back. Rolling spins the model about this same axis and does not disturb the reading.
        glm::vec3 axle = model->local_rotation() * glm::vec3(1, 0, 0);
        EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), -30.0f, 0.01f);
    }
    EXPECT_FLOAT_EQ(cc.WheelRL->steer_angle, 0.0f);
}

TEST_F(CarTest, EachWheelModelRollsAtItsOwnWheelsRate) {
    CarController& cc = car();
    hold("W", true);
    w.seconds(1.5f);
    EXPECT_GT(cc.object().position().z, 0.5f);  // it drove forward
    struct Pair { WheelCollider* wheel; Object* model; };
    for (Pair p : {Pair{cc.WheelRL.get(), cc.WheelRLtrans.get()}, Pair{cc.WheelRR.get(), cc.WheelRRtrans.get()}}) {
        glm::quat before = p.model->local_rotation();
        w.frames(1);
        float rpm = p.wheel->rpm();
        // Without this a stationary wheel would pass, since neither the wheel nor its model would
        // turn.
        ASSERT_GT(std::abs(rpm), 1.0f);
        // Removing the earlier rotation leaves this frame's turn in the model's own axes, where
        // rolling is about x. The quaternion then holds sin(a/2) in x and cos(a/2) in w, which
        // gives the angle. At 100 rpm and 60 frames a second that is 100 / 60 * 360 / 60 = 10
        // degrees.
        glm::quat turn = glm::inverse(before) * p.model->local_rotation();
        float degrees = glm::degrees(2.0f * std::atan2(turn.x, turn.w));
        EXPECT_NEAR(degrees, rpm / 60.0f * 360.0f * w.dt, 0.05f);
    }
}

TEST_F(AircraftTest, OnlyAPlaneTaggedPlaneCSwitchesTheCamerasAndLeavingSwitchesBack) {
    Object& normal = w->create("cam1");
    Object& cut_in = w->create("cam2");
    cut_in.set_active(false);
    // The zone reaches from -20 to 20 in x. A plane starting at -100 and flying 90 units a second
    // is at -10 after one second, inside, and at 80 after two, well past the far side.
    Object& zone = sp::testing::box(*w, "Zone", {0, 50, 0}, {40, 20, 40});
    zone.get<BoxCollider>()->set_trigger(true);
    auto& siren = zone.add<AudioSource>();
    siren.set_clip("jet_whoosh");
    auto& check = zone.add<WarningCheck>();
    check.cam1 = &normal;
    check.cam2 = &cut_in;

    // The yaw of 90 degrees points the plane along +X, toward the zone. Its body is kinematic, so
    // gravity does not pull it off its line.
    auto flier = [&](const char* name, const std::string& tag) -> Object& {
        Object& p = sp::testing::box(*w, name, {-100, 50, 0}, {4, 2, 4});
        p.set_tag(tag);
        p.add<RigidBody>(1.0f).set_kinematic(true);
        p.set_euler({0, 90, 0});
        p.add<Plane>();
        return p;
    };
    // The untagged plane goes first, while the cameras are in their starting state, so any switch
    // it caused would show.
    flier("Other", tags::Untagged);
    w.seconds(1.0f);  // 90 units on: inside the zone
    EXPECT_TRUE(normal.active_self());
    EXPECT_FALSE(cut_in.active_self());
    EXPECT_FALSE(siren.is_playing());

    flier("PlaneC", tags::PlaneC);
    w.seconds(1.0f);
    EXPECT_FALSE(normal.active_self());
    EXPECT_TRUE(cut_in.active_self());
    EXPECT_TRUE(siren.is_playing());
    w.seconds(1.0f);  // out the far side
    EXPECT_TRUE(normal.active_self());
    EXPECT_FALSE(cut_in.active_self());
}

TEST_F(AircraftTest, ClimbEnablerArmsItsTriggerForGood) {
    Object& wall = sp::testing::box(*w, "Wall", {0, 2, 10}, {4, 4, 1});
    auto& climb = *wall.get<BoxCollider>();
    climb.set_trigger(true);
    // The trigger starts disabled, and the first check runs with the walker still outside the
    // yard, so it can be armed only by the walker's entry.
    climb.set_enabled(false);
    Object& yard = sp::testing::box(*w, "Yard", {0, 1, 0}, {4, 2, 4});
    yard.get<BoxCollider>()->set_trigger(true);
    yard.add<EdgeClimbTriggerActivate>().triggerToActivate = &climb;
    Object& walker = sp::testing::box(*w, "Walker", {0, 1, -10}, {1, 1, 1});
    walker.add<RigidBody>(1.0f).set_kinematic(true);
    w.frames(2);
    EXPECT_FALSE(climb.enabled());
    walker.set_position({0, 1, 0});
    w.frames(3);
    EXPECT_TRUE(climb.enabled());
    // Leaving the yard must not disarm the trigger again.
    walker.set_position({0, 1, -10});
    w.frames(3);
    EXPECT_TRUE(climb.enabled());
}

TEST_F(AircraftTest, MoversKeepTheirSpeedAtAnyFrameRate) {
    for (float dt : {1.0f / 30.0f, 1.0f / 300.0f}) {
        SCOPED_TRACE(dt);
        // Every frame rate gets a world of its own, so all the objects start again from rest.
        sp::testing::TestWorld tw;
        tw.dt = dt;
        World& world = *tw;
        Object& plane = world.create("Plane");
        plane.set_euler({0, 90, 0});
        plane.add<Plane>();
        Object& glider = world.create("Paraglaider");
        glider.set_position({0, 100, 0});
        glider.add<Paraglaider>();
        Object& wings = world.create("Wings");
        wings.add<WingsRotate>();
        Object& rotor = world.create("Rotor");
        auto& r = rotor.add<SimpleRotator>();
        r.direction = {0, 3, 0};
        // A tenth of a second gives 9 units at 90 a second and a fall of 0.3 at 3 a second. The
        // wings turn 100 degrees at 1000 a second; from 0.18 s on, the angle read below would wrap
        // past 180.
        tw.seconds(0.1f);
        EXPECT_NEAR(plane.position().x, 9.0f, 0.05f);
        EXPECT_NEAR(glider.position().y, 100.0f - 0.3f, 0.01f);
        // A turn by a about x takes the z axis to (0, -sin a, cos a), so atan2(-y, z) returns the
        // angle.
        glm::vec3 axle = wings.rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::degrees(std::atan2(-axle.y, axle.z)), 100.0f, 0.5f);
        // Physics steps of 0.02 s: 10 x 3 degrees a second x 0.1 s, whatever the frame rate.
        EXPECT_NEAR(rotor.euler().y, 3.0f, 0.7f);
    }
}

TEST_F(AircraftTest, WeaponModelIdlesOrTurnsTowardTheSideTheFingerRestsOn) {
    Object& gun = w->create("Gun");
    auto& spin = gun.add<GunRotate>();
    spin.rotatespeed = 40.0f;
    auto yaw = [&] { return glm::degrees(std::atan2(gun.forward().x, gun.forward().z)); };
    w.seconds(1.0f);
    // Untouched, the model idles at 15 degrees a second, whatever rotatespeed is.
    EXPECT_NEAR(yaw(), 15.0f, 0.3f);

    auto touch = [&](float x, TouchPhase phase) { w->input().set_touches({Touch{1, {x, 300}, {0, 0}, phase}}); };
    float start = yaw();
    // The first contact only marks the starting point at x = 600; it stops the idle turn but
    // causes none of its own.
    touch(600, TouchPhase::Began);
    w.frames(1);
    EXPECT_NEAR(yaw(), start, 1e-4f);
    touch(700, TouchPhase::Moved);
    w.seconds(0.5f);
    // Only the side of the starting point matters: 40 degrees a second for 0.5 s gives 20 to the
    // right, and later 0.25 s on the left gives -10.
    EXPECT_NEAR(yaw() - start, 20.0f, 0.5f);  // the same rate however far the finger went
    touch(600, TouchPhase::Moved);
    float held = yaw();
    w.frames(10);
    EXPECT_NEAR(yaw(), held, 1e-4f);  // back on the starting point: still
    touch(500, TouchPhase::Moved);
    w.seconds(0.25f);
    EXPECT_NEAR(yaw() - held, -10.0f, 0.5f);
}

}  // namespace
}  // namespace sp::game::testing
