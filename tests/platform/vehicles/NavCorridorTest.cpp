/*
 * Checks that a corridor carried along by Plan and Follow gives the same way as a new search on
 * the same mesh. The arena fixture supplies a floor with a box in the middle, so most ways have to
 * bend; the expected ones come from FindPath or from a second, new corridor. Plan lays a way
 * between two points, Follow then moves its ends in small steps, and Corners lists the turns still
 * ahead. Rebuilding the mesh makes a corridor invalid until Plan is called again.
 */
#include "platform/vehicles/NavCorridor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/CentreBoxArena.h"
#include "tests/support/TestArenas.h"

namespace wf {
namespace {

class CorridorAroundBox : public test::CentreBoxArena {
  protected:
    // Length of the straight way from `from` through the corridor's corners.
    static float WayLength(Vec3 from, const std::vector<Vec3>& corners) {
        // Corners leaves out the start while FindPath includes it, so without this point the first
        // leg would be missing and the two lengths could not be compared.
        std::vector<Vec3> way{from};
        way.insert(way.end(), corners.begin(), corners.end());
        return test::PolylineLength(way);
    }
};

TEST_F(CorridorAroundBox, PlannedCornersAreThoseOfAFullSearch) {
    NavCorridor corridor(&mesh_);
    ASSERT_TRUE(corridor.Plan({0, 0, -30}, {0, 0, 30}));
    std::vector<Vec3> corners;
    corners = corridor.Corners(16);
    std::vector<Vec3> full;
    ASSERT_TRUE(mesh_.FindPath({0, 0, -30}, {0, 0, 30}, full));

    ASSERT_EQ(corners.size() + 1, full.size());
    // Corner i belongs to point i + 1 of the full path, whose point 0 is the start.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_LT(glm::length(corners[i] - full[i + 1]), 1e-3f) << "corner " << i;
    }
}

TEST_F(CorridorAroundBox, ReplanningFromWhereverTheEndsWentMatchesAFreshPlan) {
    struct Move {
        const char* name;
        Vec3 car;
        Vec3 target;
    };
    // From (0, 0, -30) to (0, 0, 30), the box in between.
    const Move moves[] = {
        {"both a step on", {0.3f, 0, -29.4f}, {-0.4f, 0, 29.6f}},
        {"car round the corner", {11.5f, 0, -11.5f}, {0, 0, 30}},
        {"car beyond the box", {0, 0, 20}, {0, 0, 30}},
        {"target across the box", {0, 0, -30}, {0, 0, -20}},
        {"car pushed into the box", {0, 0, -9}, {0, 0, 30}},
        // Nearer the far side: the nearest floor is there, not where a slide from here stops.
        {"car pushed deep into the box", {0, 0, 8}, {0, 0, 30}},
    };
    // Each move begins from the same first plan on its own corridor, so no case builds on the one
    // before.
    for (const Move& m : moves) {
        NavCorridor replanned(&mesh_);
        ASSERT_TRUE(replanned.Plan({0, 0, -30}, {0, 0, 30}));
        const bool planned = replanned.Plan(m.car, m.target);
        NavCorridor fresh(&mesh_);
        // The two results only have to agree; a move that cannot be planned must fail for both
        // corridors.
        ASSERT_EQ(planned, fresh.Plan(m.car, m.target)) << m.name;
        // Only x and z are compared, so a difference in height does not count.
        EXPECT_LT(std::hypot(replanned.Start().x - fresh.Start().x,
                             replanned.Start().z - fresh.Start().z),
                  0.1f)
            << m.name;
        const std::vector<Vec3> corners = replanned.Corners(16);
        const std::vector<Vec3>& expected = fresh.Corners(16);
        ASSERT_EQ(corners.size(), expected.size()) << m.name;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EXPECT_LT(std::hypot(corners[i].x - expected[i].x, corners[i].z - expected[i].z), 0.1f)
                << m.name << " corner " << i;
        }
    }
}

TEST_F(CorridorAroundBox, FollowingACarAlongTheWayKeepsTheShortestWayAhead) {
    NavCorridor corridor(&mesh_);
    const Vec3 target{0, 0, 30};
    ASSERT_TRUE(corridor.Plan({0, 0, -30}, target));
    std::vector<Vec3> way;
    ASSERT_TRUE(mesh_.FindPath({0, 0, -30}, target, way));

    // Half a metre per step along the planned way, as a car would come.
    std::vector<Vec3> corners;
    int steps = 0;
    for (std::size_t leg = 1; leg < way.size(); ++leg) {
        const Vec3 a = way[leg - 1];
        const Vec3 b = way[leg];
        // Rounding down makes the steps slightly longer than half a metre and lands the last one
        // on the corner: a 10.3 m leg gives 20 steps of 0.515 m. A leg under half a metre gives
        // none.
        const int count = static_cast<int>(glm::length(b - a) / 0.5f);
        for (int i = 1; i <= count; ++i, ++steps) {
            const Vec3 car = a + (b - a) * (static_cast<float>(i) / count);
            corridor.Follow(car, target);
            ASSERT_TRUE(corridor.Valid()) << "step " << steps;
            corners = corridor.Corners(16);
            ASSERT_FALSE(corners.empty()) << "step " << steps;
            const Vec3 miss = corners.back() - target;
            // Even with the car at the very end of the way, the last corner must still be the
            // target.
            EXPECT_LT(std::hypot(miss.x, miss.z), 0.1f) << "step " << steps;
            std::vector<Vec3> fresh;
            ASSERT_TRUE(mesh_.FindPath(car, target, fresh));
            EXPECT_NEAR(WayLength(car, corners), test::PolylineLength(fresh), 0.5f)
                << "step " << steps;
        }
    }
    // Guards against loops that hardly ran: the ends are 60 m apart in a straight line, which
    // alone makes about 120 steps.
    EXPECT_GT(steps, 100);
}

TEST_F(CorridorAroundBox, EndFollowsATargetRoundTheBoxAndBackAgain) {
    NavCorridor corridor(&mesh_);
    const Vec3 car{-30, 0, 0};
    ASSERT_TRUE(corridor.Plan(car, {-16, 0, 0}));
    std::vector<Vec3> corners;
    // The target drives round the box at 16 m from its centre, a quarter metre a step, then back.
    const float radius = 16.0f;
    const int steps = 200;
    auto targetAt = [radius](int i) {
        // Step 0 is -90 degrees, (-16, 0, 0), where the corridor was planned to; step 100 is (0,
        // 0, 16), and step 200 is (16, 0, 0) on the far side of the box.
        const float angle = glm::radians(-90.0f + 180.0f * static_cast<float>(i) / steps);
        return Vec3{radius * std::sin(angle), 0, radius * std::cos(angle)};
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= steps; ++k) {
            // The second pass counts down from 200 to 0. The turning point thus comes twice in a
            // row, and Follow must also cope with a target that has not moved.
            const int i = pass == 0 ? k : steps - k;
            const Vec3 target = targetAt(i);
            corridor.Follow(car, target);
            ASSERT_TRUE(corridor.Valid()) << "pass " << pass << " step " << i;
            const Vec3 miss = corridor.End() - target;
            EXPECT_LT(std::hypot(miss.x, miss.z), 0.1f) << "pass " << pass << " step " << i;
            corners = corridor.Corners(16);
            ASSERT_FALSE(corners.empty());
            const Vec3 last = corners.back() - target;
            EXPECT_LT(std::hypot(last.x, last.z), 0.1f) << "pass " << pass << " step " << i;
            std::vector<Vec3> fresh;
            ASSERT_TRUE(mesh_.FindPath(car, target, fresh));
            // Following only extends or trims the way; it must not grow loops or detours.
            EXPECT_LT(WayLength(car, corners), test::PolylineLength(fresh) * 1.1f + 1.0f)
                << "pass " << pass << " step " << i;
        }
    }
    // Back where it started the corridor is once more a straight run.
    corners = corridor.Corners(16);
    // The start is not listed, so a straight run has the target as its single corner.
    EXPECT_EQ(corners.size(), 1u);
}

TEST_F(CorridorAroundBox, RebuildingTheMeshInvalidatesIt) {
    NavCorridor corridor(&mesh_);
    ASSERT_TRUE(corridor.Plan({0, 0, -30}, {0, 0, 30}));
    // The input is the same as before, so it is the rebuild itself that ends the corridor and not
    // a change in the floor.
    ASSERT_TRUE(mesh_.Build(input_, nullptr));
    EXPECT_FALSE(corridor.Valid());
    std::vector<Vec3> corners;
    corners = corridor.Corners(4);
    EXPECT_TRUE(corners.empty());
    EXPECT_TRUE(corridor.Plan({0, 0, -30}, {0, 0, 30}));
}

TEST(NavCorridor, WithoutAMeshNothingIsPlanned) {
    NavMesh unbuilt;
    // A missing mesh and one that was never built must behave alike.
    const NavMesh* const meshes[] = {nullptr, &unbuilt};
    for (const NavMesh* mesh : meshes) {
        NavCorridor corridor(mesh);
        EXPECT_FALSE(corridor.Plan({0, 0, 0}, {10, 0, 10}));
        // Follow after a failed Plan has nothing to move and must leave the corridor invalid.
        corridor.Follow({1, 0, 1}, {10, 0, 10});
        EXPECT_FALSE(corridor.Valid());
        // Filled beforehand, so the check below sees what Corners returned and not a vector that
        // was empty anyway.
        std::vector<Vec3> corners{{1, 2, 3}};
        corners = corridor.Corners(4);
        EXPECT_TRUE(corners.empty());
    }
}

}  // namespace
}  // namespace wf
