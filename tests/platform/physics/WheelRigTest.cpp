/*
 * Checks that a WheelRig given a static or unknown chassis logs a message, reports itself unusable
 * and takes every call without effect.
 */
#include "platform/physics/WheelRig.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

TEST(WheelRig, AChassisThatIsNoDynamicBodyGivesARigThatIgnoresEveryCall) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    const BodyId unknown = 99;
    for (const BodyId chassis : {floor, unknown}) {
        // A fresh capture for each chassis, so the message about the floor cannot pass for one
        // about the unknown id.
        LogCapture log;
        WheelRig rig(world, chassis, {});
        rig.AddWheel({Vec3(0.0f), 0.3f, 0.4f, true, 0.0f});
        // No wheel was added, so index 0 is already out of range for these calls.
        rig.SetSteering(0, 0.5f);
        rig.SetEngineForce(0, 100.0f);
        rig.SetBrake(0, 1.0f);
        rig.Update(kDt);
        world.Step(kDt);

        EXPECT_FALSE(rig.Usable());
        EXPECT_EQ(rig.WheelCount(), 0);
        EXPECT_FALSE(rig.Touching(0));
        ASSERT_FALSE(log.Lines().empty()) << "chassis " << chassis;
        EXPECT_NE(log.Lines().front().find("WheelRig"), std::string::npos) << log.Lines().front();
    }
    world.DestroyBody(floor);
    EXPECT_FALSE(world.Exists(floor)) << "a rig that never held the floor leaves it destroyable";
}

}  // namespace
}  // namespace wf::test
