#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/physics/OrientedBox.h"

namespace wf::test {
namespace {

Quat Turn(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

OrientedBox Cube(Vec3 at, Quat rotation = kIdentityRotation, float half = 0.5f) {
    BoxShape shape;
    shape.halfExtents = Vec3(half);
    return OrientedBox(Pose{at, rotation}, shape);
}

struct OverlapCase {
    const char* name;
    OrientedBox other;
    bool overlaps;
    friend std::ostream& operator<<(std::ostream& out, const OverlapCase& c) {
        return out << c.name;
    }
};

class OrientedBoxOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Each case is tested against a unit cube at the origin, in both orders.
TEST_P(OrientedBoxOverlap, MatchesTheVolumes) {
    const OrientedBox origin = Cube(Vec3(0.0f));
    EXPECT_EQ(origin.Overlaps(GetParam().other), GetParam().overlaps);
    EXPECT_EQ(GetParam().other.Overlaps(origin), GetParam().overlaps);
}

const Vec3 kX(1.0f, 0.0f, 0.0f);
const Vec3 kY(0.0f, 1.0f, 0.0f);
const Vec3 kZ(0.0f, 0.0f, 1.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, OrientedBoxOverlap,
    ::testing::Values(
        OverlapCase{"FacesTouch", Cube(Vec3(1.0f, 0.0f, 0.0f)), true},
        OverlapCase{"FacesAHairApart", Cube(Vec3(1.001f, 0.0f, 0.0f)), false},
        OverlapCase{"EdgesTouch", Cube(Vec3(1.0f, 1.0f, 0.0f)), true},
        OverlapCase{"Inside", Cube(Vec3(0.1f, 0.0f, 0.0f), Turn(30.0f, kY), 0.1f), true},
        OverlapCase{"Encloses", Cube(Vec3(0.0f), Turn(10.0f, kX), 3.0f), true},
        // Turned 45 degrees off the (0.5, 0.5) corner: the bounds overlap, the volumes do not.
        OverlapCase{"TurnedOffTheCorner", Cube(Vec3(0.9f, 0.0f, 0.9f), Turn(45.0f, kY)), false},
        OverlapCase{"TurnedIntoTheCorner", Cube(Vec3(0.8f, 0.0f, 0.8f), Turn(45.0f, kY)), true}),
    [](const auto& named) { return std::string(named.param.name); });

// Two cubes each turned 45 degrees, one about z and one about x, meet edge across edge; only the
// cross product of those edges separates them, so a test of face axes alone would see overlap.
TEST(OrientedBoxOverlapEdges, OnlyTheCrossAxisSeparatesCrossedEdges) {
    const float reach = 0.5f * std::sqrt(2.0f);
    const OrientedBox below = Cube(Vec3(0.0f), Turn(45.0f, kZ));

    EXPECT_FALSE(below.Overlaps(Cube(Vec3(0.0f, 2.0f * reach + 0.01f, 0.0f), Turn(45.0f, kX))));
    EXPECT_TRUE(below.Overlaps(Cube(Vec3(0.0f, 2.0f * reach - 0.01f, 0.0f), Turn(45.0f, kX))));
}

TEST(OrientedBoxOverlapEdges, InflatingClosesASmallGap) {
    const OrientedBox left = Cube(Vec3(0.0f));
    const OrientedBox right = Cube(Vec3(1.004f, 0.0f, 0.0f));

    EXPECT_FALSE(left.Overlaps(right));
    EXPECT_TRUE(left.Inflated(0.005f).Overlaps(right));
}

}  // namespace
}  // namespace wf::test
