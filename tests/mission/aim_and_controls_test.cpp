// Aiming and the play controls as a player meets them, driven through scripted sessions: the
// crosshair where the shot goes whatever the banners do, a held fire button with autofire on,
// taps shorter than a frame on keys and on-screen buttons, and the touch run control.

#include <gtest/gtest.h>

#include <functional>

#include "aircraft/CarSeat.h"
#include "engine/graphics/camera.h"
#include "engine/ui/layout.h"
#include "engine/ui/touch_controls.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/weapon_behaviour.h"
#include "mission/HudKeys.h"
#include "tests/mission/ad_screens.h"

namespace sp::testing {
namespace {

using nlohmann::json;

// Sets neither autofire nor memory, so a test that needs either puts its own line in front, before
// the mission line runs.
constexpr const char* kStartLevel1 = R"({"do":"mission","level":1}
{"do":"frames","n":2}
{"do":"press","name":"StartMissionBtn"}
{"do":"frames","n":2})";

// The accessors look their object up afresh on each call and dereference it unchecked, so they are
// for use once a script has loaded the mission.
struct PlaySession : AdScreenSession {
    // AdScreenStep holds bare pointers, so the joined script has to stay alive until run returns;
    // run reads it to the end before then and keeps nothing.
    bool lines(const char* name, const std::string& script) {
        const std::string kept = script;
        return run(AdScreenStep{name, kept.c_str()});
    }
    json snap() { return session::snapshot(*world); }
    fw::PlayerController& player() { return *world->find_component<fw::PlayerController>(true); }
    // Follows whichever weapon is current, which is how the switch cases below notice a change;
    // shots() likewise counts for the weapon held at that moment.
    fw::WeaponBehaviour& weapon() { return *fw::WeaponBehaviour::current; }
    int shots() { return weapon().shotsFired; }
};

// Rectangles are [x, y, width, height], so [100, 50, 40, 20] gives (120, 60).
glm::vec2 centre(const json& rect) { return {rect[0].get<float>() + rect[2].get<float>() / 2, rect[1].get<float>() + rect[3].get<float>() / 2}; }

struct Shape {
    int w, h;
};

class CrosshairView : public ::testing::TestWithParam<Shape> {};

// Where the aim ray (the one autofire casts and the shot follows) meets the window, against the
// crosshair, the hit marker and the kill text as the HUD lays them out.
void expect_marks_on_the_aim_ray(PlaySession& s, const std::string& state) {
    SCOPED_TRACE(state);
    json snap = s.snap();
    Camera* cam = main_camera(*s.world);
    // An ASSERT in this helper returns from the helper only; the calling test carries on with its
    // next screen.
    ASSERT_NE(cam, nullptr);
    Object& eye = cam->object();
    // The ray starts at the camera itself, so points ahead along it project to one spot on the
    // window and the 20 units are no tuned distance.
    std::optional<glm::vec2> aim = cam->world_to_window(eye.position() + eye.forward() * 20.0f);
    ASSERT_TRUE(aim.has_value());
    const json& objects = snap["objects"];
    glm::vec2 cross = centre(objects["crosshairObj"]["rect"]);
    EXPECT_NEAR(cross.x, aim->x, 1.0f);
    EXPECT_NEAR(cross.y, aim->y, 1.0f);
    EXPECT_NEAR(centre(snap["framework"]["view"]).y, aim->y, 1.0f) << "the reported view is the one drawn";
    glm::vec2 marker = centre(objects["hitMarker"]["rect"]);
    EXPECT_NEAR(marker.x, aim->x, 1.0f);
    EXPECT_NEAR(marker.y, aim->y, 1.0f);
    // Only x is compared: the text has to share the aim's column, not its height.
    EXPECT_NEAR(centre(objects["killText"]["rect"]).x, aim->x, 1.0f);
}

TEST_P(CrosshairView, CrosshairHitMarkerAndKillTextSitWhereTheAimRayMeetsTheScreen) {
    PlaySession s;
    set_ui_window_size(glm::vec2(GetParam().w, GetParam().h));
    ASSERT_TRUE(s.lines("first play", std::string(R"({"do":"memory","mb":4000})") + "\n" + kStartLevel1)) << s.err.str();
    // Makes the first check a true baseline, measured with no banner on the screen.
    ASSERT_TRUE(s.snap()["ad_screen"]["banners"].empty());
    expect_marks_on_the_aim_ray(s, "no banner");
    // These flags show that the loop really met both kinds of banner; without them it could pass
    // on screens that had none.
    bool top_seen = false, rectangle_seen = false;
    for (const AdScreenStep& step : ad_screen_steps()) {
        ASSERT_TRUE(s.run(step)) << s.err.str();
        // The step's lines must still run, since the pause step begins by closing the ad this one
        // leaves up; only the check is skipped.
        if (std::string(step.name) == "interstitial") continue;
        json snap = s.snap();
        for (const json& b : snap["ad_screen"]["banners"]) {
            if (b["position"] == "top") top_seen = true;
            else rectangle_seen = true;
        }
        expect_marks_on_the_aim_ray(s, step.name);
    }
    EXPECT_TRUE(top_seen);
    EXPECT_TRUE(rectangle_seen);
}

// Test names may hold only letters, digits and underscores, so an "x" joins the sizes, as in
// 1280x720.
INSTANTIATE_TEST_SUITE_P(Shapes, CrosshairView, ::testing::Values(Shape{1280, 720}, Shape{2400, 1080}, Shape{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST(HeldFire, WithAutofireOnAHeldFireButtonFiresAsItWouldWithAutofireOff) {
    for (int autofire : {2, 1}) {
        SCOPED_TRACE(autofire == 2 ? "autofire on" : "autofire off");
        PlaySession s;
        // Looking at the sky, where autofire has nothing to shoot at.
        ASSERT_TRUE(s.lines("sky", R"({"do":"set","key":"AutoFire","int":)" + std::to_string(autofire) + "}\n" + kStartLevel1 +
                                       R"(
{"do":"look","x":0,"y":10,"frames":30}
{"do":"frames","n":30})"))
            << s.err.str();
        // A count of zero here means that the rounds counted below come from the held button and
        // not from autofire.
        ASSERT_EQ(s.shots(), 0);
        // Sixty frames of 1/60 s make one second, and 1 / 0.075 is about 13 rounds, so a floor of
        // 12 leaves a little slack. The 61st frame runs after the hold has ended.
        ASSERT_TRUE(s.lines("hold", R"({"do":"hold","key":"Fire","frames":60}
{"do":"frames","n":61})"));
        // One second of an MP5 at 0.075 s a round.
        EXPECT_GE(s.shots(), 12);
        int held = s.shots();
        ASSERT_TRUE(s.lines("let go", R"({"do":"frames","n":60})"));
        EXPECT_EQ(s.shots(), held) << "letting go stops the weapon";
    }
}

// A press and release inside one frame, on a key and on the matching on-screen button.
TEST(QuickTaps, AKeyOrButtonTappedBetweenTwoFramesStillActs) {
    // `prepare` may be null; `done` must be false before the tap and true one frame after it.
    struct Case {
        const char* action;
        const char* line;
        std::function<void(PlaySession&)> prepare;
        std::function<bool(PlaySession&)> done;
    };
    auto crouched = [](PlaySession& s) { return s.player().movement->crouched; };
    auto jumped = [](PlaySession& s) { return s.player().movement->jumping; };
    // Sets the round count directly, without firing, so that there is something to reload.
    auto fire_some = [](PlaySession& s) { s.weapon().bulletsLeft = 5; };
    auto reloading = [](PlaySession& s) { return s.weapon().reloading; };
    auto switched = [](PlaySession& s) { return s.weapon().stats.name != "MP5"; };
    // Takes a point 3 units to the car's left in its own axes, drops its height and puts the
    // player at 0.9. An unturned, unscaled car at (10, 0.5, 20) gives (7, 0.9, 20).
    auto beside_car = [](PlaySession& s) {
        Object& car = *s.world->find_any("Car");
        fw::PlayerController& p = s.player();
        p.movement->Teleport(car.transform_point({-3.0f, 0.0f, 0.0f}) * glm::vec3(1, 0, 1) + glm::vec3(0, 0.9f, 0),
                             p.object().rotation());
    };
    auto driving = [](PlaySession& s) { return s.world->find_any("Car")->get<game::CarSeat>()->driving(); };
    const Case cases[] = {
        {"crouch key", R"({"do":"tap","key":"C"})", nullptr, crouched},
        {"crouch button", R"({"do":"press","name":"CrouchButton"})", nullptr, crouched},
        {"jump key", R"({"do":"tap","key":"Space"})", nullptr, jumped},
        {"jump button", R"({"do":"press","name":"JumpButton"})", nullptr, jumped},
        {"reload key", R"({"do":"tap","key":"R"})", fire_some, reloading},
        {"reload button", R"({"do":"press","name":"ReloadButton"})", fire_some, reloading},
        {"switch key", R"({"do":"tap","key":"Q"})", nullptr, switched},
        {"switch button", R"({"do":"press","name":"SwitchWeaponButton"})", nullptr, switched},
        {"car key", R"({"do":"tap","key":"E"})", beside_car, driving},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new session for each case keeps a crouch or a weapon switch from carrying over into
        // the next.
        PlaySession s;
        ASSERT_TRUE(s.lines("start", std::string(R"({"do":"set","key":"AutoFire","int":1})") + "\n" + kStartLevel1 +
                                         "\n" + R"({"do":"frames","n":30})"))
            << s.err.str();
        // Calling an empty std::function throws, hence the test first.
        if (c.prepare) c.prepare(s);
        ASSERT_TRUE(s.lines("settle", R"({"do":"frames","n":3})"));
        // Guards against a state that already held, which would let the case pass without the tap
        // doing anything.
        ASSERT_FALSE(c.done(s));
        // Exactly one frame follows the tap, so an action that came a frame late would fail.
        ASSERT_TRUE(s.lines(c.action, std::string(c.line) + "\n" + R"({"do":"frames","n":1})")) << s.err.str();
        EXPECT_TRUE(c.done(s));
    }
}

TEST(RunControl, TheRunButtonMakesThePlayerRunUntilHeStopsAndTheBriefingNamesShift) {
    float speed_ratio = 0.0f;
    // Returns the ground distance covered in 60 frames of holding W. It uses EXPECT throughout
    // because a fatal ASSERT cannot return from a lambda that yields a value.
    auto walked = [&](bool run) {
        PlaySession s;
        EXPECT_TRUE(s.lines("start", kStartLevel1)) << s.err.str();
        EXPECT_TRUE(s.world->find_any("RunButton")->shown());
        if (run) {
            EXPECT_TRUE(s.lines("run", R"({"do":"press","name":"RunButton"})"));
        }
        glm::vec3 from = s.player().object().position();
        EXPECT_TRUE(s.lines("walk", R"({"do":"hold","key":"W","frames":60}
{"do":"frames","n":60})"));
        glm::vec3 to = s.player().object().position();
        // Read before the idle frames below, which are what end the run.
        EXPECT_EQ(s.player().movement->running, run);
        TouchControls* tc = s.world->find_component<TouchControls>();
        EXPECT_TRUE(s.lines("stop", R"({"do":"frames","n":5})"));
        EXPECT_FALSE(tc->state().run_on) << "stopping ends the run";
        // The hold lasts 10 frames but only 5 are played, so W is still down when `running` is
        // read: he is walking, not standing still.
        EXPECT_TRUE(s.lines("walk on", R"({"do":"hold","key":"W","frames":10}
{"do":"frames","n":5})"));
        EXPECT_FALSE(s.player().movement->running);
        speed_ratio = s.player().movement->runSpeed / s.player().movement->walkSpeed;
        // Height is masked out, so only movement along the ground counts.
        return glm::length((to - from) * glm::vec3(1, 0, 1));
    };
    float walk = walked(false), run = walked(true);
    // Keeps the next check meaningful: with a ratio above 1.2 and a tolerance of 0.1, a run button
    // that did nothing would give about 1.0 and fail.
    ASSERT_GT(speed_ratio, 1.2f);
    EXPECT_NEAR(run / walk, speed_ratio, 0.1f);
    EXPECT_NE(game::desktop_controls_hint().find("Shift run"), std::string::npos);
}

}  // namespace
}  // namespace sp::testing
