/*
 * Feeds stick and drag values into the virtual axes, runs some frames and compares what
 * InputControl makes of them. The shaping tests work through acceleration, dead zone and the sum
 * with the drag, and the rest cover the class-wide instance and the range check on the dead zone
 * at load. Expected values depend on the frame length, so the rate given to RunAt is part of each
 * case.
 */
#include <gtest/gtest.h>

#include "tests/cameras/LookCameraFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class InputControlTest : public LookCameraFixture {};

struct StickCase {
    const char* what;
    Vec2 stick;
    Vec2 drag;
    bool mobile;
    Vec2 lookInput;  ///< after acceleration and dead zone
    Vec2 look;       ///< lookX, lookY
};

// Frames of 1/60 s: the acceleration squares the push (keeping its sign), the dead zone of 0.2
// is taken off the length and the rest stretched back to 0..1.
TEST_F(InputControlTest, TheLookStickIsAcceleratedAndPutThroughItsDeadZone) {
    // Squaring each part gives (0.5, 0.5) with length 0.7071. The dead zone turns that into
    // (0.7071 - 0.2) / 0.8 = 0.6339, and each part gets 0.7071 of it, 0.4482.
    const float diagonal = std::sqrt(0.5f);  // a full push at 45 degrees
    // Half a push squares to 0.25, and (0.25 - 0.2) / 0.8 gives 0.0625. The drag skips this
    // shaping and is added as it is, so a full push with a drag of 2 reads 3. In the mobile case
    // the drag's -1 does not reach lookY.
    const StickCase cases[] = {
        {"length 0.1 after acceleration", {std::sqrt(0.1f), 0}, {0, 0}, false, {0, 0}, {0, 0}},
        {"exactly the dead zone", {0, -std::sqrt(0.2f)}, {0, 0}, false, {0, 0}, {0, 0}},
        {"half a push", {0.5f, 0}, {0, 0}, false, {0.0625f, 0}, {0.0625f, 0}},
        {"half a push down", {0, -0.5f}, {0, 0}, false, {0, -0.0625f}, {0, -0.0625f}},
        {"a full push", {1, 0}, {0, 0}, false, {1, 0}, {1, 0}},
        {"a full push at 45 degrees",
         {diagonal, diagonal},
         {0, 0},
         false,
         {0.4482226f, 0.4482226f},
         {0.4482226f, 0.4482226f}},
        {"a drag and no stick", {0, 0}, {2, -1}, false, {0, 0}, {2, -1}},
        {"a drag beside a full push", {1, 0}, {2, -1}, false, {1, 0}, {3, -1}},
        {"mobile: the stick read straight as well",
         {0.5f, 0},
         {2, -1},
         true,
         {0.0625f, 0},
         {5.0625f, 0}},
    };
    for (const StickCase& c : cases) {
        Open(Rig({}, {{"mobileInput", c.mobile}}));
        // Starts the axes afresh, so the values added below do not pile up on those of the case
        // before.
        Axes().BeginFrame({}, Vec2{0.0f});
        Axes().Add(VirtualAxes::kLookX, c.stick.x);
        Axes().Add(VirtualAxes::kLookY, c.stick.y);
        Axes().Add(VirtualAxes::kMouseX, c.drag.x);
        Axes().Add(VirtualAxes::kMouseY, c.drag.y);
        RunAt(60, 0.1f);
        EXPECT_NEAR(Control().lookInput.x, c.lookInput.x, 1e-4f) << c.what;
        EXPECT_NEAR(Control().lookInput.y, c.lookInput.y, 1e-4f) << c.what;
        EXPECT_NEAR(Control().lookX, c.look.x, 1e-4f) << c.what;
        EXPECT_NEAR(Control().lookY, c.look.y, 1e-4f) << c.what;
    }
}

TEST_F(InputControlTest, TheAccelerationGrowsWithTheFramesLength) {
    Open(Rig({}, {{"accelerationSpeedSmoothF", 1}}));
    Axes().Add(VirtualAxes::kLookX, 0.5f);
    RunAt(30, 2.0f);  // the clock's smoothed frame settles at 1/30 s: twice the 1/60 s push
    // The square of 0.5 is 0.25, doubled by the longer frame to 0.5, and the dead zone leaves
    // 0.375.
    EXPECT_NEAR(Control().lookInput.x, (0.5f - 0.2f) / 0.8f, 1e-3f);
}

TEST_F(InputControlTest, TheClassWideInstanceIsTheOneCreatedLast) {
    Open({{"objects",
           {{{"name", "First"}, {"components", {{{"type", "InputControl"}}}}},
            {{"name", "Second"}, {"components", {{{"type", "InputControl"}}}}}}}});
    EXPECT_EQ(InputControl::instance.Get(), At("/Second").Get<InputControl>());
    // First still exists, but the instance does not fall back to it: once Second is gone, it reads
    // null.
    GetScene().Destroy(At("/Second"));
    RunAt(60, 1.0f / 60.0f);
    EXPECT_EQ(InputControl::instance.Get(), nullptr) << "a destroyed one is not reached";
}

TEST_F(InputControlTest, ADeadZoneOfAWholePushStopsTheLoadNamingTheField) {
    // A dead zone of 1 would make the stretch divide by 1 - 1 = 0, and -0.1 lies below the range.
    // Both must fail the load with the object's path and the field in the message.
    for (float deadzone : {1.0f, -0.1f}) {
        std::string error;
        EXPECT_FALSE(engine_->OpenDocument("Fixture", Rig({}, {{"deadzone", deadzone}}), &error));
        EXPECT_NE(error.find("/Rig"), std::string::npos) << error;
        EXPECT_NE(error.find("deadzone is"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace wf::test
