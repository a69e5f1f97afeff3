#include <gtest/gtest.h>

#include <cmath>

#include "tests/cameras/LookCameraFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class SmoothMouseLookTest : public LookCameraFixture {
  protected:
    /// Runs a second at `framesPerSecond` (the clock's smoothing settles and the first 0.1 s,
    /// in which the look snaps, passes), then aims the look 90 degrees round and eases toward
    /// it for `seconds` at `timeScale`; answers the yaw reached.
    float YawAfterAiming(int framesPerSecond, float seconds, float timeScale = 1.0f) {
        Restart();
        Open(Rig());
        RunAt(framesPerSecond, 1.0f);
        EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
        engine_->Clock().SetTimeScale(timeScale);
        Look().rotationX = 90.0f;
        RunAt(framesPerSecond, seconds);
        return Yaw();
    }
};

TEST_F(SmoothMouseLookTest, ItStartsFromTheYawOfTheTargetItFollows) {
    Open(Rig({}, {}, 40.0f));
    RunAt(60, 0.05f);
    EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
    const Vec3 e = ToEulerDegrees(RigRotation());
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0.0f, 1e-3f) << "no pitch";
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0.0f, 1e-3f) << "no roll";
}

// The ease is a share of the way per frame, scaled by the frame's length. It is not exact at
// every frame rate, but close: a tenth of a second into a 90 degree turn 30 and 120 frames a
// second are within a few degrees (a share that ignored the frame's length would leave them
// over 20 apart), and after a second they agree.
TEST_F(SmoothMouseLookTest, TheEaseKeepsThePaceAtAnyFrameRate) {
    const float slowEarly = YawAfterAiming(30, 0.1f);
    const float fastEarly = YawAfterAiming(120, 0.1f);
    EXPECT_GT(slowEarly, 45.0f) << "well on the way";
    EXPECT_LT(slowEarly, 90.0f) << "eased, not snapped";
    EXPECT_NEAR(slowEarly, fastEarly, 8.0f);
    EXPECT_NEAR(YawAfterAiming(30, 1.0f), YawAfterAiming(120, 1.0f), 0.01f);
    EXPECT_NEAR(YawAfterAiming(120, 1.0f), 90.0f, 0.01f);
}

TEST_F(SmoothMouseLookTest, SlowMotionDoesNotSlowTheEase) {
    const float normal = YawAfterAiming(60, 0.1f);
    EXPECT_NEAR(YawAfterAiming(60, 0.1f, 0.5f), normal, 1e-3f);
    EXPECT_NEAR(YawAfterAiming(60, 0.1f, 0.0001f), normal, 1e-2f)
        << "the battle pause dialog's near stop neither freezes nor flings the look";
}

// At 12 frames a second the raw share would be 1.75: the look would swing past the aim and
// back each frame. It stops at the aim instead.
TEST_F(SmoothMouseLookTest, LongFramesNeverCarryTheLookPastItsAim) {
    Open(Rig());
    RunAt(12, 2.0f);
    Look().rotationX = 60.0f;
    for (int frame = 0; frame < 6; ++frame) {
        engine_->Frame(1.0f / 12.0f);
        EXPECT_GE(Yaw(), -1e-3f) << "frame " << frame;
        EXPECT_LE(Yaw(), 60.0f + 1e-3f) << "frame " << frame;
    }
    EXPECT_NEAR(Yaw(), 60.0f, 1e-3f);
}

struct PitchCase {
    const char* what;
    float mouseY;
    bool invert;
    float expectedPitch;  ///< degrees, + looks up
};

TEST_F(SmoothMouseLookTest, PitchStopsAtItsLimitsAndTheLookNeverRolls) {
    const PitchCase cases[] = {
        {"pushed up for a second", 3.0f, false, 85.0f},
        {"pushed down for a second", -3.0f, false, -85.0f},
        {"pushed up, inverted", 3.0f, true, -85.0f},
    };
    for (const PitchCase& c : cases) {
        Open(Rig({{"invertVerticalLook", c.invert}}));
        Axes().Add(VirtualAxes::kMouseY, c.mouseY);
        Axes().Add(VirtualAxes::kMouseX, 1.0f);  // turning at the same time
        RunAt(60, 1.0f);
        EXPECT_FLOAT_EQ(Look().rotationY, c.expectedPitch) << c.what;
        const Quat r = RigRotation();
        EXPECT_NEAR(glm::degrees(std::asin((r * Vec3{0, 0, 1}).y)), c.expectedPitch, 0.5f)
            << c.what;
        EXPECT_NEAR((r * Vec3{1, 0, 0}).y, 0.0f, 1e-3f) << c.what << ": its right stays level";
        Axes().BeginFrame({}, Vec2{0.0f});
    }
}

TEST_F(SmoothMouseLookTest, TheDragTurnsItBySensitivityTimesTheTimeScaleEachFrame) {
    Open(Rig({{"sensitivity", 2}}));
    RunAt(60, 0.5f);
    Axes().Add(VirtualAxes::kMouseX, 1.5f);
    RunAt(60, 0.5f);
    EXPECT_NEAR(Look().rotationX, 30 * 1.5f * 2.0f, 1e-3f) << "30 frames of 3 degrees";
    EXPECT_NEAR(Look().horizontalDelta, 3.0f, 1e-4f);
    engine_->Clock().SetTimeScale(0.5f);
    engine_->Frame(1.0f / 60.0f);
    EXPECT_NEAR(Look().horizontalDelta, 1.5f, 1e-4f);
}

TEST_F(SmoothMouseLookTest, WhilePausedItDoesNotTurnAndGivesTheCursorBack) {
    Open(Rig());
    RunAt(60, 1.0f);
    CursorState& cursor = Service<CursorState>();
    cursor.locked = true;
    cursor.visible = false;
    engine_->Clock().SetTimeScale(0.0f);
    Look().rotationX = 90.0f;
    Axes().Add(VirtualAxes::kMouseX, 2.0f);
    RunAt(60, 0.5f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Look().rotationX, 90.0f) << "no input was taken either";
    EXPECT_FALSE(cursor.locked);
    EXPECT_TRUE(cursor.visible);
    engine_->Clock().SetTimeScale(1.0f);
    RunAt(60, 0.5f);
    EXPECT_GT(Look().rotationX, 90.0f) << "resumed, the drag turns it again";
}

TEST_F(SmoothMouseLookTest, AYawPastAFullTurnWrapsAndTheEaseTakesTheShortWayRound) {
    Open(Rig());
    RunAt(60, 1.0f);
    Look().rotationX = 350.0f;
    RunAt(60, 1.0f);
    EXPECT_NEAR(Yaw(), -10.0f, 1e-2f);
    Axes().Add(VirtualAxes::kMouseX, 5.0f);  // 20 degrees a frame
    engine_->Frame(1.0f / 60.0f);
    EXPECT_NEAR(Look().rotationX, 10.0f, 1e-3f) << "370 wraps to 10";
    EXPECT_NEAR(Look().horizontalDelta, 20.0f, 1e-3f) << "the turn, not the wrap";
    EXPECT_GT(Yaw(), -10.0f) << "eased forward through 0, not back the long way";
}

TEST_F(SmoothMouseLookTest, WithoutAFollowTargetItSaysSoAndStartsFromNoYaw) {
    Open({{"objects",
           {{{"name", "Rig"},
             {"rotation", {0, 70, 0}},
             {"components", {{{"type", "InputControl"}}, {{"type", "SmoothMouseLook"}}}}}}}});
    RunAt(60, 0.05f);
    EXPECT_TRUE(Logged("SmoothMouseLook on Rig: no smoothFollowPosition with a target"));
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

TEST_F(SmoothMouseLookTest, StartingFromTheParentTakesItsPitchAndYawAndTheLocalTurn) {
    Open({{"objects",
           {{{"name", "Mount"},
             {"rotation", {20, 30, 15}},
             {"children",
              {{{"name", "Rig"},
                {"rotation", {40, 0, 0}},
                {"components",
                 {{{"type", "InputControl"}},
                  {{"type", "SmoothMouseLook"}, {"startingRotationNotZero", true}}}}}}}}}}});
    RunAt(60, 0.05f);
    const SmoothMouseLook& look = *At("/Mount/Rig").Get<SmoothMouseLook>();
    const float expected = 2.0f * std::sin(glm::radians(20.0f)) * 57.0f;  // x of a 40 degree turn
    EXPECT_NEAR(look.rotationX, expected, 1e-3f);
    EXPECT_NEAR(look.rotationY, expected, 1e-3f);
    const Vec3 start = ToEulerDegrees(look.originalRotation);
    EXPECT_NEAR(start.x, 20.0f, 1e-2f);
    EXPECT_NEAR(start.y, 30.0f, 1e-2f);
    EXPECT_NEAR(std::remainder(start.z, 360.0f), 0.0f, 1e-2f) << "the parent's roll is left out";
}

TEST(SmoothMouseLookClampAngle, WrapsKeepingTheSignThenLimits) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {370, -360, 360, 10}, {730, -360, 360, 10}, {-370, -360, 360, -10}, {360, -360, 360, 0},
        {100, -85, 85, 85},   {-200, -85, 85, -85}, {445, -85, 85, 85},     {-30, -85, 85, -30},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in " << c.min << ".." << c.max;
}

}  // namespace
}  // namespace wf::test
