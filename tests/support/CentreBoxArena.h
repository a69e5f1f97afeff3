#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/vehicles/NavMesh.h"
#include "tests/support/TestArenas.h"

namespace wf::test {

/// A navigation mesh built over FloorWithCentreBox(), for the tests of whatever finds its way on
/// it; the build must succeed.
class CentreBoxArena : public ::testing::Test {
  protected:
    void SetUp() override {
        input_ = FloorWithCentreBox();
        std::string error;
        ASSERT_TRUE(mesh_.Build(input_, &error)) << error;
    }
    /// The box in the middle.
    const NavObstacle& Box() const { return input_.obstacles[0]; }

    NavBuildInput input_;
    NavMesh mesh_;
};

}  // namespace wf::test
