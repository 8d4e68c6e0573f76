// The arena's furniture in the mission scene: the water that drowns only the player, getting in
// and out of the car, and the opening fly-by's camera cut.

#include <gtest/gtest.h>

#include "aircraft/CarController.h"
#include "aircraft/CarSeat.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/layout.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "mission/GameController.h"
#include "tests/mission/mission_world.h"

namespace sp::game::testing {
namespace {

// Runs the built mission scene frame by frame and checks the water, the car and the opening camera
// cut through what a player would notice: panels, button texts, cameras and positions. The helper
// starts the mission unless told not to, which leaves the briefing up for the fly-by tests. Its
// put_player takes the feet and teleports the player to a point 0.9 above them.
struct ArenaMission : sp::testing::MissionWorld {
    explicit ArenaMission(int level, bool started = true) : MissionWorld(level) {
        if (started) start();
    }
    fw::PlayerController& player() { return *get("FPS Player").get<fw::PlayerController>(); }
    void put_player(glm::vec3 feet) {
        fw::PlayerController& p = player();
        p.movement->Teleport(feet + glm::vec3(0, 0.9f, 0), p.object().rotation());
    }
    glm::vec3 water() { return get("Water").position(); }
};

TEST(ArenaFurniture, WaterDrownsThePlayerAndEndsTheMissionAsADeathDoes) {
    ArenaMission m(1);
    m.put_player(m.water());
    // The death and the game over flag are due within three frames, while the panel is given three
    // more seconds to appear.
    m.step(3);
    EXPECT_TRUE(m.player().dead());
    EXPECT_TRUE(GameController::isGameover);
    m.run_until(m.world->time().time + 3.0);
    EXPECT_TRUE(m.shown("GameOverPanel"));
    EXPECT_EQ(m.text("gameOverText"), "YOU ARE DEAD");
}

TEST(ArenaFurniture, ABodyOrAGrenadeInTheWaterLosesNothing) {
    ArenaMission m(1);
    Object& crate = m.world->create("Grenade");
    // Dropped from 3 above the water, so the height check below shows that it really moved down
    // before the mission is found still running.
    crate.set_position(m.water() + glm::vec3(0, 3, 0));
    crate.add<SphereCollider>(0.2f);
    crate.add<RigidBody>(1.0f);
    m.step(120);
    EXPECT_LT(crate.position().y, 1.0f);  // it fell in
    EXPECT_FALSE(GameController::isGameover);
    EXPECT_FALSE(m.player().dead());
}

TEST(ArenaFurniture, PlayerDrivesTheCarAndStepsOutBesideIt) {
    ArenaMission m(2);
    Object& car = m.get("Car");
    auto& seat = *car.get<CarSeat>();
    // The button must be hidden first, or seeing it later would not prove that standing near the
    // car brings it up.
    EXPECT_FALSE(m.shown("EnterCarBtn"));
    // The point lies 3 units to the car's side. Multiplying by (1, 0, 1) drops its height, so (4,
    // 0.7, 9) becomes (4, 0, 9) and the feet are at ground level.
    m.put_player(car.transform_point({-3.0f, 0.0f, 0.0f}) * glm::vec3(1, 0, 1));
    m.step(2);
    EXPECT_TRUE(m.shown("EnterCarBtn"));
    EXPECT_EQ(m.text("EnterCarBtnText"), "ENTER CAR");

    m.step(1, "E");
    ASSERT_TRUE(seat.driving());
    EXPECT_EQ(m.text("EnterCarBtnText"), "LEAVE CAR");
    glm::vec3 parked = car.position();
    m.world->input().key_down("W");
    m.step(120);
    m.world->input().key_up("W");
    EXPECT_GT(glm::distance(car.position(), parked), 3.0f);
    // While driving, the player is carried along with the seat, so his position must match it
    // after the car has moved.
    EXPECT_LT(glm::distance(m.player().object().position(), m.get("DriverSeat").position()), 0.01f);

    // He got in with the key and leaves by the button, so one test covers both ways of working the
    // seat.
    m.get("EnterCarBtn").get<Button>()->click();
    EXPECT_FALSE(seat.driving());
    m.step(2);
    glm::vec3 beside = m.player().object().position() - car.position();
    // Only the distance across the ground counts; a player put on the car's roof would fail.
    EXPECT_GT(glm::length(glm::vec2(beside.x, beside.z)), 1.5f);
    EXPECT_TRUE(m.player().movement->enabled());
    // Parked again: walking no longer drives it.
    m.world->input().key_down("W");
    m.step(30);
    m.world->input().key_up("W");
    auto& cc = *car.get<CarController>();
    EXPECT_FALSE(cc.enabled());
    // With its controller disabled the car must be held: no drive on one rear wheel and brake on
    // the other.
    EXPECT_FLOAT_EQ(cc.WheelRL->motor_torque, 0.0f);
    EXPECT_GT(cc.WheelRR->brake_torque, 0.0f);
}

TEST(ArenaFurniture, TheTouchJumpButtonIsTheHandBrakeAtTheWheel) {
    ArenaMission m(2);
    // Fingers reach the buttons through the systems the game's host runs.
    m.world->add_system(std::make_unique<UiSystem>());
    m.world->add_system(std::make_unique<TouchControlsSystem>());
    Object& car = m.get("Car");
    m.put_player(car.transform_point({-3.0f, 0.0f, 0.0f}) * glm::vec3(1, 0, 1));
    m.step(2);
    m.step(1, "E");
    ASSERT_TRUE(car.get<CarSeat>()->driving());
    TouchControls* tc = nullptr;
    m.world->for_each_component<TouchControls>([&](TouchControls& c) { tc = &c; });
    ASSERT_TRUE(tc && tc->jump_button);
    glm::vec2 at = rect_of(tc->jump_button->object()).center();
    auto& cc = *car.get<CarController>();
    // Each phase reuses finger 3 at the same spot, so the input sees one finger pressed, held and
    // lifted rather than three touches.
    auto touch = [&](TouchPhase phase) { m.world->input().set_touches({Touch{3, at, {0, 0}, phase}}); };
    touch(TouchPhase::Began);
    m.step(1);
    touch(TouchPhase::Stationary);
    m.step(1);
    EXPECT_TRUE(cc.braked());
    EXPECT_GT(cc.WheelRL->brake_torque, 0.0f);
    touch(TouchPhase::Ended);
    m.step(1);
    // The lifted finger is taken off the list before the last frames, so nothing is left to hold
    // the button down.
    m.world->input().set_touches({});
    m.step(2);
    EXPECT_FALSE(cc.braked()) << "letting go releases the brake";
    EXPECT_EQ(m.world->input().axis("Jump"), 0.0f);
}

// The fly-by belongs to the briefing: it cuts while the objectives are up, and a player who
// starts at once never loses his own view to it.
bool cut_in(ArenaMission& m) { return !m.get("MainCamera").active_self() && m.shown("WarningCamera"); }

TEST(ArenaFurniture, OpeningFlyByCutsToTheWarningCameraAndBackDuringTheBriefing) {
    ArenaMission m(1, false);
    bool cut = false;
    // Waits for the cut instead of relying on its exact frame, and gives up after 300 frames.
    for (int i = 0; i < 300 && !cut; ++i) {
        m.step();
        cut = cut_in(m);
    }
    // Without a cut, the camera checks further down would pass with nothing having happened, so
    // the test stops here.
    ASSERT_TRUE(cut);
    EXPECT_TRUE(m.shown("ObjectivesPanel"));
    m.run_until(m.world->time().time + 3.0);
    EXPECT_TRUE(m.get("MainCamera").active_self());
    EXPECT_FALSE(m.shown("WarningCamera"));
    // The notice that follows goes by itself, and the briefing stays where the player left it.
    EXPECT_TRUE(m.shown("AirWarning"));
    EXPECT_TRUE(m.shown("ObjectivesPanel"));
    // Counted from the previous wait, so the notice has about 7.5 seconds from the cut to go away.
    m.run_until(m.world->time().time + 4.5);
    EXPECT_FALSE(m.shown("AirWarning"));
}

TEST(ArenaFurniture, StartingDuringTheFlyByGivesTheViewBackAtOnce) {
    ArenaMission m(1, false);
    bool cut = false;
    for (int i = 0; i < 300 && !cut; ++i) {
        m.step();
        cut = cut_in(m);
    }
    ASSERT_TRUE(cut);
    // The view is checked right after the start, with no waiting in between: starting must itself
    // undo the cut.
    m.start();
    EXPECT_TRUE(m.get("MainCamera").active_self());
    EXPECT_FALSE(m.shown("WarningCamera"));
    // The same three seconds in which an undisturbed cut returns, so a late camera switch would
    // show up here.
    m.run_until(m.world->time().time + 3.0);
    EXPECT_TRUE(m.get("MainCamera").active_self()) << "the plane leaving the zone cuts nothing";
}

TEST(ArenaFurniture, AMissionStartedAtOnceNeverCutsAway) {
    ArenaMission m(1);
    for (int i = 0; i < 300; ++i) {
        m.step();
        // Checked on every frame, because a short cut could come and go between two samples. The
        // span matches the 300 frames in which the briefing tests expect one.
        ASSERT_FALSE(cut_in(m)) << "frame " << i;
    }
}

}  // namespace
}  // namespace sp::game::testing
