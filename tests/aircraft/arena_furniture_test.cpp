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

// A mission on the given level. It starts play at once unless `started` is false, which leaves the
// briefing up for the fly-by tests.
struct ArenaMission : sp::testing::MissionWorld {
    explicit ArenaMission(int level, bool started = true) : MissionWorld(level) {
        if (started) start();
    }
    fw::PlayerController& player() { return *get("FPS Player").get<fw::PlayerController>(); }
    void put_player(glm::vec3 feet) {
        fw::PlayerController& p = player();
        // Teleport places the middle of the body, so 0.9 m is added to a position given at the
        // feet. The player keeps his present facing.
        p.movement->Teleport(feet + glm::vec3(0, 0.9f, 0), p.object().rotation());
    }
    void put_player(glm::vec3 feet, glm::quat facing) {
        player().movement->Teleport(feet + glm::vec3(0, 0.9f, 0), facing);
    }
    glm::vec3 water() { return get("Water").position(); }
};

// The water's southern shore, and a walk north towards it from `metres` short of it.
struct Shore {
    // The point on the ground in the middle of the southern shore. North is +Z, so the shore lies
    // half the water's depth below its centre in z: a centre at 100 with depth 40 gives 80, and 8
    // m short of it is 72. This holds while the water is unrotated and its z scale is its depth.
    glm::vec3 edge;
    explicit Shore(ArenaMission& m) {
        Object& water = m.get("Water");
        float half_depth = water.local_scale().z * 0.5f;
        edge = water.position() - glm::vec3(0, 0, half_depth);
        edge.y = 0.0f;
    }
    glm::vec3 short_of(float metres) const { return edge - glm::vec3(0, 0, metres); }
};

// Follows one approach from dry land to the game over panel, with the warning's reach bracketed
// between 4 and 8 m from the shore.
TEST(ArenaFurniture, TheShoreWarnsAndTheWaterDrownsThePlayerWhereHeMetIt) {
    ArenaMission m(1);
    Shore shore(m);
    m.put_player(shore.short_of(8.0f));
    m.step(2);
    EXPECT_FALSE(m.shown("WaterWarning")) << "8 m out";
    // The identity rotation faces +Z, straight at the water, so holding W later needs no turn.
    m.put_player(shore.short_of(4.0f), glm::quat(1, 0, 0, 0));  // facing north, across the shore
    m.step(2);
    EXPECT_TRUE(m.shown("WaterWarning")) << "4 m out";
    EXPECT_FALSE(m.player().dead());

    // He walks on into it: the contact kills at once and the body stops at the edge.
    m.world->input().key_down("W");
    // Stops on the frame he dies, so the position read next is where he met the water. The limit
    // of 240 frames turns a missed contact into a failure instead of an endless loop.
    for (int i = 0; i < 240 && !m.player().dead(); ++i) m.step();
    ASSERT_TRUE(m.player().dead());
    glm::vec3 met = m.player().object().position();
    // W is still held during these frames; a dead player who still obeyed the keys would drift and
    // fail the distance check.
    m.step(60);
    m.world->input().key_up("W");
    // Only x and z are compared, so a body that settles in height does not count as walking.
    float walked = glm::distance(glm::vec2(met.x, met.z),
                           glm::vec2(m.player().object().position().x, m.player().object().position().z));
    EXPECT_LT(walked, 0.01f) << "the body walks no further";
    EXPECT_LT(std::abs(met.z - shore.edge.z), 1.0f) << "it lies where it met the water";
    EXPECT_FALSE(m.shown("WaterWarning")) << "the dead are warned no more";
    EXPECT_TRUE(GameController::isGameover);
    // The game is over at once, but the panel is given up to 3 s to appear.
    m.run_until(m.world->time().time + 3.0);
    EXPECT_TRUE(m.shown("GameOverPanel"));
    EXPECT_EQ(m.text("gameOverText"), "YOU DROWNED");
}

// The crate has a collider and a body but no player on it, so the water must let it sink without
// ending the mission.
TEST(ArenaFurniture, ABodyOrAGrenadeInTheWaterLosesNothing) {
    ArenaMission m(1);
    Object& crate = m.world->create("Grenade");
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
    EXPECT_FALSE(m.shown("EnterCarBtn"));
    // Three metres to the side of the car in its own axes, then flattened to the ground: a point
    // at (12, 0.4, 7) becomes (12, 0, 7), which suits put_player because it expects feet.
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
    // The player is carried in the seat as the car moves, not left where he got in.
    EXPECT_LT(glm::distance(m.player().object().position(), m.get("DriverSeat").position()), 0.01f);

    // He got in with the key and leaves by the button, so both controls are covered. The click
    // acts at once: driving is false before another frame runs.
    m.get("EnterCarBtn").get<Button>()->click();
    EXPECT_FALSE(seat.driving());
    m.step(2);
    glm::vec3 beside = m.player().object().position() - car.position();
    // Over 1.5 m from the car's centre across the ground, so that he is put out beside the body
    // and not inside it.
    EXPECT_GT(glm::length(glm::vec2(beside.x, beside.z)), 1.5f);
    EXPECT_TRUE(m.player().movement->enabled());
    // Parked again: walking no longer drives it.
    m.world->input().key_down("W");
    m.step(30);
    m.world->input().key_up("W");
    auto& cc = *car.get<CarController>();
    // W now belongs to the walking player. Besides the controller being off, the wheels must have
    // no drive and a held brake, since a torque left on them could keep the car rolling.
    EXPECT_FALSE(cc.enabled());
    EXPECT_FLOAT_EQ(cc.WheelRL->motor_torque, 0.0f);
    EXPECT_GT(cc.WheelRR->brake_torque, 0.0f);
}

// Sends a finger through the real touch systems while the player drives, from press to release,
// and checks that the brake follows it.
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
    // Each phase reuses the same finger and place, so the successive calls read as one touch.
    auto touch = [&](TouchPhase phase) { m.world->input().set_touches({Touch{3, at, {0, 0}, phase}}); };
    touch(TouchPhase::Began);
    m.step(1);
    // The frame after the press tests holding: a finger that rests on the button must keep the
    // brake on.
    touch(TouchPhase::Stationary);
    m.step(1);
    EXPECT_TRUE(cc.braked());
    EXPECT_GT(cc.WheelRL->brake_torque, 0.0f);
    touch(TouchPhase::Ended);
    m.step(1);
    // The ended touch is taken away before the next frames, as it would be once a finger has left
    // the screen.
    m.world->input().set_touches({});
    m.step(2);
    EXPECT_FALSE(cc.braked()) << "letting go releases the brake";
    // A jump value left over here would also act on the player when he is back on foot.
    EXPECT_EQ(m.world->input().axis("Jump"), 0.0f);
}

// The aircraft notice can be read: shown, and its text drawn.
bool notice_up(ArenaMission& m) { return m.shown("AirWarning") && m.get("AirWarning").get<Label>()->enabled_flag; }

// The fly-by belongs to the briefing: it cuts while the objectives are up, and a player who
// starts at once never loses his own view to it.
bool cut_in(ArenaMission& m) { return !m.get("MainCamera").active_self() && m.shown("WarningCamera"); }

// Leaves the briefing up, waits for the cut, then checks that the view returns without the player
// doing anything.
TEST(ArenaFurniture, OpeningFlyByCutsToTheWarningCameraAndBackDuringTheBriefing) {
    ArenaMission m(1, false);
    bool cut = false;
    // Ends on the first frame of the cut, so the 3 s that follow are counted from it.
    for (int i = 0; i < 300 && !cut; ++i) {
        m.step();
        cut = cut_in(m);
    }
    ASSERT_TRUE(cut);
    EXPECT_TRUE(m.shown("ObjectivesPanel"));
    m.run_until(m.world->time().time + 3.0);
    EXPECT_TRUE(m.get("MainCamera").active_self());
    EXPECT_FALSE(m.shown("WarningCamera"));
    // Level 1 has no aircraft of its own: no notice follows the fly-by.
    EXPECT_FALSE(notice_up(m));
    m.start();
    EXPECT_FALSE(notice_up(m));
}

TEST(ArenaFurniture, TheAircraftNoticeWaitsForTheBriefingOnALevelWithAircraft) {
    ArenaMission m(2, false);  // a helicopter's level
    bool passed = false;
    for (int i = 0; i < 3000 && !passed; ++i) {
        m.step();
        ASSERT_FALSE(notice_up(m)) << "never over the objectives, frame " << i;
        // The notice object becomes active when the fly-by is over, while its label is still off.
        // That is why this can turn true although notice_up, checked just before, must stay false.
        passed = m.shown("AirWarning");
    }
    ASSERT_TRUE(passed) << "the fly-by left its zone";
    // A further 5 s of briefing outlasts the 4.1 s allowed to the notice below, so the notice
    // cannot be running out its time unseen.
    m.run_until(m.world->time().time + 5.0);
    EXPECT_FALSE(notice_up(m));
    m.start();
    EXPECT_TRUE(notice_up(m)) << "told as play begins";
    // The time is counted from the start of play, when the text was first drawn.
    m.run_until(m.world->time().time + 4.1);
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
    // Starts while the warning camera still has the view, the case in which the main camera has to
    // be given back early.
    m.start();
    EXPECT_TRUE(m.get("MainCamera").active_self());
    EXPECT_FALSE(m.shown("WarningCamera"));
    // The plane flies on after the start, so its leaving the zone must not switch the cameras a
    // second time.
    m.run_until(m.world->time().time + 3.0);
    EXPECT_TRUE(m.get("MainCamera").active_self()) << "the plane leaving the zone cuts nothing";
}

TEST(ArenaFurniture, AMissionStartedAtOnceNeverCutsAway) {
    ArenaMission m(1);
    // The same 300 frames in which the briefing tests must see the cut, checked one by one because
    // a brief cut would not show at the end.
    for (int i = 0; i < 300; ++i) {
        m.step();
        ASSERT_FALSE(cut_in(m)) << "frame " << i;
    }
}

}  // namespace
}  // namespace sp::game::testing
