/*
 * Checks when a StepParticipant is called: once per step, in the order added, until removed, and
 * before bodies move. One helper writes its calls to a list shared by the test, and the other runs
 * a given function inside the step. Participants are handed over by reference, so they stay owned
 * by the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/StepParticipant.h"
#include "tests/support/PhysicsTestHelpers.h"

namespace wf::test {
namespace {

class Recorder final : public StepParticipant {
  public:
    // Several recorders append to one list, which shows their order relative to each other; the
    // list must outlive them.
    Recorder(std::string name, std::vector<std::string>& calls)
        : name_(std::move(name)), calls_(calls) {}
    void BeforeStep(float dt) override { calls_.push_back(name_ + "@" + std::to_string(dt)); }

  private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class Doing final : public StepParticipant {
  public:
    explicit Doing(std::function<void()> work) : work_(std::move(work)) {}
    void BeforeStep(float) override { work_(); }

  private:
    std::function<void()> work_;
};

TEST(PhysicsWorldParticipant, EachRunsOncePerStepInTheOrderAddedUntilRemoved) {
    PhysicsWorld world;
    std::vector<std::string> calls;
    Recorder first("first", calls);
    Recorder second("second", calls);
    world.AddParticipant(first);
    world.AddParticipant(second);
    world.Step(0.5f);
    world.RemoveParticipant(first);
    world.Step(0.25f);

    // Built with the same to_string as BeforeStep, so the texts match whatever its rounding.
    const std::vector<std::string> expected = {"first@" + std::to_string(0.5f),
                                               "second@" + std::to_string(0.5f),
                                               "second@" + std::to_string(0.25f)};
    EXPECT_EQ(calls, expected);
}

TEST(PhysicsWorldParticipant, RunsBeforeTheWorldMovesSoItsWorkMeetsGravityInTheSameStep) {
    PhysicsWorld world;
    AddFloor(world);
    const BodyId crate = world.CreateBody(BoxBody(10.0f, Vec3(0.0f, 0.5f, 0.0f)));
    StepFor(world, 4.0f);
    ASSERT_TRUE(world.SleptThroughStep(crate)) << "the crate has settled asleep";

    // Thrown up by work of the step itself: the crate wakes there, and that same step must still
    // pull it down, as it would any body awake when the step began.
    bool thrown = false;
    Doing thrower([&] {
        // The throw happens once, however many steps are run.
        if (thrown) return;
        world.SetLinearVelocity(crate, {0.0f, 5.0f, 0.0f});
        thrown = true;
    });
    world.AddParticipant(thrower);
    const float before = world.GetPose(crate).position.y;
    world.Step(kDt);

    // A share of 0.05 of the speed is lost per second, so one step leaves 4.996 m/s; gravity then
    // takes 0.164, giving about 4.83.
    const float damped = 5.0f * std::pow(1.0f - 0.05f, kDt);
    EXPECT_NEAR(world.LinearVelocity(crate).y, damped - 9.81f * kDt, 0.03f);
    // 4.83 m/s over 1/60 s is 0.08 m, just above the bound.
    EXPECT_GT(world.GetPose(crate).position.y, before + 0.07f) << "and it rose within that step";
    world.RemoveParticipant(thrower);
}

}  // namespace
}  // namespace wf::test
