/*
 * Drives a MouseLooks component with made-up pointer motion and measures how far its object has
 * turned. OpenLook builds a lens pitched 10 degrees under a stand yawed 90 and stores its starting
 * rotation; Move feeds the input axes and steps the engine; Turned then reads yaw and pitch
 * relative to that start. The tilted lens and turned parent make the tests measure turns in the
 * lens's own frame. ClampAngle and the loading of a bad mode are tested directly.
 */
#include <gtest/gtest.h>

#include "tests/cameras/LookCameraFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

const Vec3 kForward{0, 0, 1};
const Vec3 kUp{0, 1, 0};

class MouseLooksTest : public LookCameraFixture {
  protected:
    void OpenLook(const json& fields) {
        json look = {{"type", "MouseLooks"}};
        look.update(fields);
        Open({{"objects",
               {{{"name", "Stand"},
                 {"rotation", {0, 90, 0}},
                 {"children",
                  {{{"name", "Lens"}, {"rotation", {10, 0, 0}}, {"components", {look}}}}}}}}});
        // Taken before Move runs a frame, because Turned measures from this rotation.
        start_ = Lens().localRotation;
    }
    Placement& Lens() { return At("/Stand/Lens").placement; }
    /// Frames of 1/60 s with the mouse moving this many pixels a frame (+y up).
    void Move(Vec2 pixels, int frames) {
        InputState input;
        input.pointerMotion = pixels;
        for (int i = 0; i < frames; ++i) {
            // The engine's frame does not get this motion by itself here: the axes are updated
            // first so that the look reads the current frame's value.
            Service<InputAxes>().Update(input, 1.0f / 60.0f);
            engine_->Frame(1.0f / 60.0f);
        }
    }
    /// Degrees turned about the lens's own axes since it started: yaw (+ right), pitch (+ up).
    Vec2 Turned() {
        // Undoing the start leaves just the turn made since, so forward shows it directly: a pitch
        // of 20 degrees gives (0, sin 20, cos 20), read back as yaw 0 and pitch 20.
        const Vec3 f = glm::inverse(start_) * Lens().localRotation * kForward;
        return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(f.y))};
    }
    Quat start_ = kIdentityRotation;
};

struct AxesCase {
    const char* what;
    int axes;
    Vec2 pixels;
    Vec2 turned;  ///< after a second at this motion, with limits of 30 yaw and 20 pitch
};

TEST_F(MouseLooksTest, EachAxisModeTurnsOnlyItsOwnAnglesUpToTheirLimits) {
    const AxesCase cases[] = {
        {"both, moving both ways", 0, {40, 40}, {30, 20}},
        {"both, moving down and left", 0, {-40, -40}, {-30, -20}},
        {"yaw only ignores Mouse Y", 1, {40, 40}, {30, 0}},
        {"pitch only ignores Mouse X", 2, {40, 40}, {0, 20}},
        {"pitch only, moving sideways alone", 2, {400, 0}, {0, 0}},
    };
    for (const AxesCase& c : cases) {
        OpenLook({{"axes", c.axes},
                  {"minimumX", -30},
                  {"maximumX", 30},
                  {"minimumY", -20},
                  {"maximumY", 20}});
        Move(c.pixels, 60);
        EXPECT_NEAR(Turned().x, c.turned.x, 1e-2f) << c.what;
        EXPECT_NEAR(Turned().y, c.turned.y, 1e-2f) << c.what;
        Move({0, 0}, 60);  // the smoothed axes come to rest before the next case
    }
}

TEST_F(MouseLooksTest, PitchOnlyLeavesTheRotationExactlyAsItWasWhateverMouseXDoes) {
    OpenLook({{"axes", 2}});
    Move({300, 0}, 30);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    const Quat now = Lens().localRotation;
    EXPECT_NEAR(std::abs(glm::dot(now, start_)), 1.0f, 1e-6f);
}

TEST_F(MouseLooksTest, ItTurnsBySensitivityDegreesPerUnitOnTheSmoothedAxisAlsoWhilePaused) {
    OpenLook({{"axes", 1}, {"sensitivityX", 3}});
    // With game time stopped, a turn scaled by the frame's game time would come out as zero.
    engine_->Clock().SetTimeScale(0.0f);
    Move({20, 0}, 60);  // one unit a frame; the smoothed reading has caught up within 0.3 s
    const float smoothedSum = Turned().x;
    EXPECT_GT(smoothedSum, 3.0f * 55.0f) << "most of 60 units at 3 degrees each";
    EXPECT_LT(smoothedSum, 3.0f * 60.0f) << "the smoothing lags at the start";
    Move({0, 0}, 60);
    EXPECT_NEAR(Turned().x, 180.0f, 0.5f) << "what lagged arrives once the mouse stops";
    // Yaw about the lens's up axis leaves that axis 10 degrees off vertical, so its y stays cos
    // 10, about 0.985.
    EXPECT_NEAR((Lens().Rotation() * kUp).y, std::cos(glm::radians(10.0f)), 1e-3f)
        << "the turn is about the lens's own up axis, under its parent";
}

TEST(MouseLooksClampAngle, OneFullTurnAtMostIsTakenOffThenItLimits) {
    struct Case {
        float angle, min, max, expected;
    };
    // 730 loses one turn, becomes 370 and is then limited to 360; 360 itself is not past a full
    // turn and stays.
    const Case cases[] = {
        {370, -360, 360, 10},    {730, -360, 360, 360}, {-370, -360, 360, -10},
        {-730, -360, 360, -360}, {360, -360, 360, 360}, {50, -60, 60, 50},
        {90, -60, 60, 60},       {-75, -60, 60, -60},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MouseLooks::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in " << c.min << ".." << c.max;
}

TEST_F(MouseLooksTest, AnUnknownAxisModeStopsTheLoad) {
    std::string error;
    json look = {{"type", "MouseLooks"}, {"axes", 3}};
    EXPECT_FALSE(engine_->OpenDocument(
        "Fixture", {{"objects", {{{"name", "Lens"}, {"components", {look}}}}}}, &error));
    EXPECT_NE(error.find("axes is 3"), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
