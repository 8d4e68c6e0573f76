/*
 * Feeds look drags frame by frame to a camera and checks the angles and the view that result.
 * Drags add up in rotationX and rotationY within pitch limits that recoil shifts, and the view
 * then eases toward that target or snaps to it, depending on how recent playerMovedTime is.
 * Several tests therefore set that time to make the view snap before they read it, while others
 * read the summed angles alone. LookRig builds the player, its input and the camera, and its
 * frame() feeds a drag before each frame it runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "aircraft/SmoothMouseLook.h"
#include "framework/camera_rig.h"
#include "framework/player_input.h"
#include "tests/support/test_world.h"

namespace sp::testing {
namespace {

using game::SmoothMouseLook;

// The members are raw pointers to objects owned by the world in w, so they are valid only as long
// as the rig. With real devices switched off, only fed drags reach the look.
struct LookRig {
    TestWorld w;
    Object* player;
    Object* view;
    fw::PlayerInput* input;
    SmoothMouseLook* look;

    // A third-person camera hangs from a pivot of its own, not from the body it turns.
    explicit LookRig(glm::vec3 parent_euler = {0, 0, 0}, bool under_player = true) {
        w->begin_build();
        player = &w->create("FPS Player");
        player->set_euler(parent_euler);
        input = &player->add<fw::PlayerInput>();
        input->readDevices = false;
        view = &w->create("MainCamera", under_player ? player : &w->create("CameraPivot"));
        view->add<fw::CameraRig>().playerObj = player;
        look = &view->add<SmoothMouseLook>();
        // At a sensitivity of 1 and normal time scale, one unit of drag is one degree, which the
        // numbers in the tests rely on.
        look->sensitivity = 1.0f;
        // Puts the last move well in the past, so the view smooths from the first frame. A value
        // of 0 would make it snap during the first 0.1 s.
        look->playerMovedTime = -10.0f;
        w->end_build();
    }
    // n frames, each with this look delta.
    void frame(float x = 0, float y = 0, int n = 1) {
        for (int i = 0; i < n; ++i) {
            input->FeedLook(x, y);
            w.frames(1);
        }
    }
};

TEST(LookControl, ClampAngleWrapsByTruncationThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // Wrapping drops whole turns toward zero, so -370 gives -10 and not 350. It comes before
    // clamping: 400 becomes 40, which fits within 80, while clamping first would give 80.
    const Case cases[] = {
        {370, -360, 360, 10}, {-370, -360, 360, -10}, {359, -360, 360, 359}, {720, -360, 360, 0},
        {100, -80, 80, 80},   {-100, -80, 80, -80},   {400, -80, 80, 40},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(LookControl, PitchLimitsFollowTheCameraKind) {
    LookRig r;
    // The drags add up to 200 degrees, far past the limit, so the result is the limit itself.
    r.frame(0, 5, 40);
    EXPECT_FLOAT_EQ(r.look->rotationY, 80);
    EXPECT_FLOAT_EQ(r.look->maximumY, 80) << "the constructor's 85 never applies";
    r.frame(0, -5, 60);
    EXPECT_FLOAT_EQ(r.look->rotationY, -80);
    r.look->thirdPerson = true;
    r.frame(0, 5, 40);
    EXPECT_FLOAT_EQ(r.look->rotationY, 20);
    r.frame(0, -5, 40);
    EXPECT_FLOAT_EQ(r.look->rotationY, -50);
}

TEST(LookControl, YawAccumulatesWithSensitivityAndTimeScale) {
    LookRig r;
    r.look->sensitivity = 2.0f;
    r.w.frames(1);  // setup copies the sensitivity
    r.frame(3, 0, 10);
    // Ten frames of 3 * 2 = 6 degrees give 60. At half time scale each frame adds 3, so ten more
    // bring it to 90.
    EXPECT_FLOAT_EQ(r.look->rotationX, 60);
    EXPECT_FLOAT_EQ(r.look->horizontalDelta, 6);
    r.w->time().scale = 0.5f;
    r.frame(3, 0, 10);
    EXPECT_FLOAT_EQ(r.look->rotationX, 90);
    r.frame(-3, 0, 1);
    EXPECT_FLOAT_EQ(r.look->horizontalDelta, -3);
}

TEST(LookControl, PausedViewDoesNotMoveAndTheCursorIsFreed) {
    LookRig r;
    r.frame(4, 2, 5);
    glm::quat before = r.view->rotation();
    float yaw = r.look->rotationX;
    r.w->time().scale = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The cursor is locked and hidden again before each frame, so the checks show that it is
        // freed on every paused frame and not just on the first.
        r.w->input().cursor_locked = true;
        r.w->input().cursor_visible = false;
        r.frame(30, 30);
        EXPECT_FALSE(r.w->input().cursor_locked);
        EXPECT_TRUE(r.w->input().cursor_visible);
    }
    EXPECT_FLOAT_EQ(r.look->rotationX, yaw);
    EXPECT_FLOAT_EQ(glm::dot(before, r.view->rotation()), 1.0f);
}

TEST(LookControl, RecoilShiftsThePitchLimitsAndFoldsInOnlyOnAnOvershootingDrag) {
    LookRig r;
    r.look->recoilY = 5;
    r.frame(0, 2, 60);
    // The limits move by the pending recoil: 80 - 5 = 75 at the top and -80 - 5 = -85 at the
    // bottom. Folding depends on the drag of a single frame, so steps of 2 never trigger it, even
    // at the limit.
    EXPECT_FLOAT_EQ(r.look->rotationY, 75) << "pitch plus recoil stays within 80";
    EXPECT_FLOAT_EQ(r.look->inputY, 80);
    r.frame(0, -2, 100);
    EXPECT_FLOAT_EQ(r.look->rotationY, -85);
    EXPECT_FLOAT_EQ(r.look->recoilY, 5) << "still pending";

    LookRig big;
    big.look->recoilY = 5;
    big.frame(0, 74);  // 80 - 74 = 6: not past the recoil
    EXPECT_FLOAT_EQ(big.look->recoilY, 5);
    EXPECT_FLOAT_EQ(big.look->rotationY, 74);
    // Returns the pitch to 0, so the next drag starts level. That drag then gives 76 + 5 = 81,
    // which is clamped to 80.
    big.frame(0, -74);
    big.frame(0, 76);  // 80 - 76 = 4 < 5: folded in
    EXPECT_FLOAT_EQ(big.look->recoilY, 0);
    EXPECT_FLOAT_EQ(big.look->rotationY, 80);

    LookRig side;
    side.look->recoilX = 4;
    side.frame(357, 0);  // 360 - 357 = 3 < 4
    EXPECT_FLOAT_EQ(side.look->recoilX, 0);
    EXPECT_FLOAT_EQ(side.look->rotationX, 1) << "361 wraps to 1";
}

TEST(LookControl, SmoothsAfterAMoveAndSnapsRightAfterOne) {
    LookRig r;
    r.frame(10, 0);
    EXPECT_NEAR(r.view->euler().y, 3.5f, 0.05f) << "35 % of the turn at 60 frames a second";
    r.look->playerMovedTime = static_cast<float>(r.w->time().time);
    r.frame(10, 0);
    EXPECT_NEAR(r.view->euler().y, 20.0f, 1e-3f) << "snaps within 0.1 s of a move";
}

TEST(LookControl, DeadZoneAimingIgnoresDragsButNotRecoil) {
    LookRig r;
    r.look->dzAiming = true;
    r.look->recoilX = 3;
    // A move time in the future still counts as recent, so the view snaps on every frame.
    r.look->playerMovedTime = 1e6f;  // snap, to read the target directly
    r.frame(20, 20);
    EXPECT_FLOAT_EQ(r.look->rotationX, 0);
    EXPECT_FLOAT_EQ(r.look->rotationY, 0);
    // Recoil is added to the view alone, so the view turns by 3 while rotationX stays at 0.
    EXPECT_NEAR(r.view->euler().y, 3.0f, 1e-3f);
}

TEST(LookControl, InvertedVerticalLookTurnsAnUpwardDragDown) {
    LookRig r;
    r.look->invertVerticalLook = true;
    r.look->playerMovedTime = 1e6f;
    r.frame(0, 10);
    EXPECT_FLOAT_EQ(r.look->rotationY, -10);
    EXPECT_LT(r.view->forward().y, 0.0f);
    LookRig plain;
    plain.look->playerMovedTime = 1e6f;
    plain.frame(0, 10);
    EXPECT_GT(plain.view->forward().y, 0.0f);
}

TEST(LookControl, TheViewNeverRolls) {
    LookRig r({10, 30, 25});  // a rolled parent
    r.look->recoilX = 2;
    r.look->recoilY = 3;
    for (int i = 0; i < 30; ++i) {
        // The vertical drag runs from -3 to 3 and cancels out every seven frames, while the yaw
        // grows to 210 degrees, so roll is checked across a wide sweep.
        r.frame(7, (i % 7) - 3.0f);
        EXPECT_NEAR(r.view->euler().z, 0.0f, 1e-3f) << i;
    }
    EXPECT_NEAR(euler_from_quat(r.look->originalRotation).z, 0.0f, 1e-3f) << "the parent's roll is dropped";
}

TEST(LookControl, ThirdPersonTurnsOnlyHalfwayAndTheBodyFollows) {
    LookRig r({0, 0, 0}, false);
    r.look->thirdPerson = true;
    r.frame(40, 0);
    EXPECT_NEAR(r.view->euler().y, 20.0f, 0.5f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_FLOAT_EQ(glm::abs(glm::dot(r.player->rotation(), r.view->rotation())), 1.0f);
    r.frame(0, 0);
    // Each frame covers half of what remains: from 0 to 20 of 40, then another 10 with no new
    // drag.
    EXPECT_NEAR(r.view->euler().y, 30.0f, 0.5f);
}

}  // namespace
}  // namespace sp::testing
