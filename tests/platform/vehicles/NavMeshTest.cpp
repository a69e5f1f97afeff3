/*
 * Builds navigation meshes from small arenas and checks paths, nearest points and slides against
 * the obstacles themselves. InFootprint and CrossesFootprint judge a result by the obstacle's
 * outline, so they do not lean on the mesh under test. The CentreBoxMesh tests share the arena of
 * their fixture; the others fill a NavBuildInput, call Build and only then query. The last group
 * spoils a good input in one way per case and expects a message, one log line and no usable mesh.
 */
#include "platform/vehicles/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/CentreBoxArena.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestArenas.h"

namespace wf {
namespace {

using test::CrossesFootprint;
using test::InFootprint;

class CentreBoxMesh : public test::CentreBoxArena {};

TEST_F(CentreBoxMesh, PathFromOneSideToTheOtherBendsAroundTheBox) {
    const Vec3 from{0, 0, -30};
    const Vec3 to{0, 0, 30};
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh_.FindPath(from, to, corners));

    // A start, an end and at least one turn between them; two points would mean a straight line
    // through the box.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::length(corners.front() - from), 0.5f);
    EXPECT_LT(glm::length(corners.back() - to), 0.5f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FALSE(InFootprint(Box(), corners[i])) << "corner " << i;
        if (i > 0) {
            // Two corners clear of the box can still be joined by a leg that cuts through it, so
            // the legs are checked as well as the points.
            EXPECT_FALSE(CrossesFootprint(Box(), corners[i - 1], corners[i])) << "leg " << i;
        }
    }
    const float length = test::PolylineLength(corners);
    // The straight line is 60 m, so a path round the box has to be longer than 61 m.
    EXPECT_GT(length, glm::length(to - from) + 1.0f);
    // Round one side of the box with the agent's clearance: about 20 + 2 * hypot(11.2, 20) = 66.
    EXPECT_LT(length, 70.0f);
}

TEST_F(CentreBoxMesh, NoPointOnOrInsideTheBoxIsDrivable) {
    struct Probe {
        const char* where;
        Vec3 point;
    };
    const Probe probes[] = {
        {"above the top's centre", {0, 6, 0}},
        {"on the top near a corner", {8, 4.1f, -8}},
        {"on the floor inside the walls", {0, 0.1f, 0}},
        {"on the floor inside near a corner", {-8, 0.1f, 8}},
    };
    for (const Probe& probe : probes) {
        const std::optional<Vec3> nearest = mesh_.NearestPoint(probe.point);
        ASSERT_TRUE(nearest.has_value()) << probe.where;
        // The last argument widens the outline by 1 m, so the point must keep a clearance from the
        // walls and not merely lie outside them.
        EXPECT_FALSE(InFootprint(Box(), *nearest, 1.0f))
            << probe.where << ": " << nearest->x << ", " << nearest->y << ", " << nearest->z;
        // The box's top is at about y = 4, so a height near 0 shows that the point was snapped to
        // the floor and not to the top.
        EXPECT_NEAR(nearest->y, 0.0f, 0.3f) << probe.where;
    }
}

TEST_F(CentreBoxMesh, PathToAPointInsideTheBoxStopsAtItsEdge) {
    std::vector<Vec3> corners;
    // The target cannot be reached, yet FindPath succeeds and returns the way to the nearest place
    // it can reach. Callers have to look at the last corner to learn whether they arrive.
    ASSERT_TRUE(mesh_.FindPath({0, 0, -30}, {0, 0, 0}, corners));
    const Vec3 end = corners.back();
    EXPECT_FALSE(InFootprint(Box(), end, 1.0f)) << end.x << ", " << end.z;
    // Together with the line above, this puts the end between 1 m and 2.5 m outside the box: clear
    // of it, but not stopped far short.
    EXPECT_TRUE(InFootprint(Box(), end, 2.5f)) << end.x << ", " << end.z;
    EXPECT_NEAR(end.y, 0.0f, 0.3f);
}

TEST_F(CentreBoxMesh, PointsFarFromTheMeshAreNotSnapped) {
    std::vector<Vec3> corners;
    EXPECT_FALSE(mesh_.NearestPoint({200, 0, 0}).has_value());
    EXPECT_FALSE(mesh_.FindPath({200, 0, 0}, {0, 0, 30}, corners));
    // The target is right above the floor but 60 m up, so being close in x and z is not enough.
    EXPECT_FALSE(mesh_.FindPath({0, 0, 30}, {0, 60, 0}, corners));
    EXPECT_TRUE(corners.empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a plain distance limit could let it through; it must
    // count as no point found.
    EXPECT_FALSE(mesh_.NearestPoint({nan, 0, 0}).has_value());
}

TEST_F(CentreBoxMesh, SlidingFromAnIdTheMeshNeverGaveStaysPut) {
    const std::optional<NavSpot> real = mesh_.Locate({0, 0, -30});
    ASSERT_TRUE(real.has_value());
    std::vector<NavPolyId> visited;
    // The same move from a real spot works, which shows that the refusals below come from the id
    // and not from the target.
    const NavSpot moved = mesh_.Slide(*real, {0, 0, -28}, visited);
    ASSERT_FALSE(visited.empty());
    EXPECT_LT(std::hypot(moved.point.x, moved.point.z + 28.0f), 0.01f);
    // None, an id from past the mesh's polygons, and one with the wrong generation bits.
    for (const NavPolyId bad : {NavPolyId{0}, real->poly + 100000u, real->poly ^ 0x80000000u}) {
        const NavSpot from{bad, real->point};
        const NavSpot stayed = mesh_.Slide(from, {0, 0, -28}, visited);
        // The vector still held the polygons of the slide above, so being empty shows that a
        // refused slide clears it.
        EXPECT_TRUE(visited.empty()) << bad;
        EXPECT_EQ(stayed.poly, bad);
        // Exact equality is meant here: the point comes back untouched, not snapped again.
        EXPECT_EQ(stayed.point, real->point);
    }
}

TEST_F(CentreBoxMesh, SlidesReachOpenFloorAndStopAtTheBox) {
    const std::optional<NavSpot> start = mesh_.Locate({0, 0, -30});
    ASSERT_TRUE(start.has_value());
    std::vector<NavPolyId> visited;
    // A short move in the open reaches its point, whether or not it leaves the first polygon.
    for (const Vec3 to : {Vec3{0.3f, 0, -30}, Vec3{0, 0, -29.7f}, Vec3{-6, 0, -26}}) {
        const NavSpot moved = mesh_.Slide(*start, to, visited);
        ASSERT_FALSE(visited.empty());
        // The visited list runs from the polygon the slide began in to the one it ended in, even
        // when both are the same.
        EXPECT_EQ(visited.front(), start->poly);
        EXPECT_EQ(moved.poly, visited.back());
        EXPECT_LT(std::hypot(moved.point.x - to.x, moved.point.z - to.z), 0.01f) << to.z;
    }
    // Towards the box's middle it stops at the edge of the drivable floor around it.
    const std::optional<NavSpot> near = mesh_.Locate({0, 0, -14});
    ASSERT_TRUE(near.has_value());
    // The start is a few metres in front of the box and the target is its centre, so the slide has
    // to be cut short.
    const NavSpot stopped = mesh_.Slide(*near, {0, 0, 0}, visited);
    // The same 1 m to 2.5 m band as for a path that ends at the box.
    EXPECT_FALSE(InFootprint(Box(), stopped.point, 1.0f)) << stopped.point.z;
    EXPECT_TRUE(InFootprint(Box(), stopped.point, 2.5f)) << stopped.point.z;
}

TEST(NavMesh, YawedWallBlocksAlongItsTurnedLength) {
    NavBuildInput input = test::Floor(50.0f);
    // 40 m long, 2 m thick, turned 30 degrees: its far end sits at about (17.3, -10).
    const NavObstacle wall{{0, 2, 0}, {20, 2, 1}, 30.0f};
    input.obstacles.push_back(wall);
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(input, &error)) << error;

    // A point 15 m along the wall from its middle, about (13, -7.5) in x and z. Were the yaw
    // applied the other way round, the wall would pass through z = +7.5 there and leave this point
    // open.
    const Vec3 insideFarEnd{15 * std::cos(glm::radians(30.0f)), 0.1f,
                            -15 * std::sin(glm::radians(30.0f))};
    // Makes sure the outline helper turns the wall the same way before its verdict on the mesh is
    // used.
    ASSERT_TRUE(InFootprint(wall, insideFarEnd));
    const std::optional<Vec3> nearest = mesh.NearestPoint(insideFarEnd);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_FALSE(InFootprint(wall, *nearest, 1.0f));

    // Either side of the wall's middle; the straight line would cut through it.
    const Vec3 from{-4, 0, -7};
    const Vec3 to{4, 0, 7};
    ASSERT_TRUE(CrossesFootprint(wall, from, to));
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh.FindPath(from, to, corners));
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_FALSE(CrossesFootprint(wall, corners[i - 1], corners[i])) << "leg " << i;
    }
}

TEST(NavMesh, RampReachesTheDeckOnlyWhenGentlerThanTheSlopeLimit) {
    struct Case {
        float rampLength;
        bool reaches;
    };
    // A 3 m high deck: 20 m of ramp is about 8.5 degrees, 1.5 m about 63.
    for (const Case c : {Case{20.0f, true}, Case{1.5f, false}}) {
        NavBuildInput input = test::Floor(50.0f);
        // The ramp's top edge stays at x = 20, so its length moves the foot: to x = 0 for 20 m and
        // to x = 18.5 for 1.5 m.
        const float foot = 20.0f - c.rampLength;
        test::AddQuad(input, {foot, 0, -5}, {foot, 0, 5}, {20, 3, 5}, {20, 3, -5});
        // The deck lies above part of the floor, so the same x and z exist at two heights and only
        // y tells which one a path ended on.
        test::AddQuad(input, {20, 3, -10}, {20, 3, 10}, {40, 3, 10}, {40, 3, -10});
        NavMesh mesh;
        std::string error;
        ASSERT_TRUE(mesh.Build(input, &error)) << error;

        std::vector<Vec3> corners;
        // This holds for both ramps: with the deck out of reach the path still succeeds but ends
        // on the floor, so the cases differ only in the last corner.
        ASSERT_TRUE(mesh.FindPath({-20, 0, 0}, {30, 3, 0}, corners)) << c.rampLength;
        const Vec3 end = corners.back();
        if (c.reaches) {
            EXPECT_NEAR(end.y, 3.0f, 0.3f) << "ramp " << c.rampLength;
            EXPECT_NEAR(end.x, 30.0f, 0.5f) << "ramp " << c.rampLength;
        } else {
            EXPECT_LT(end.y, 1.0f) << "ramp " << c.rampLength;
        }
    }
}

TEST(NavMesh, TypicalArenaConnectsItsFourCornersAroundEverything) {
    NavBuildInput input = test::Floor(60.0f);
    // Four border walls, 2 m thick and centred 59 m out, so their outer faces line up with the
    // floor's edge at 60 m.
    for (const auto& [centre, half] : {std::pair{Vec3{0, 2, 59}, Vec3{60, 2, 1}},
                                       {Vec3{0, 2, -59}, Vec3{60, 2, 1}},
                                       {Vec3{59, 2, 0}, Vec3{1, 2, 60}},
                                       {Vec3{-59, 2, 0}, Vec3{1, 2, 60}}}) {
        input.obstacles.push_back({centre, half, 0.0f});
    }
    for (int i = 0; i < 12; ++i) {
        const float angle = glm::radians(30.0f * i);
        // Boxes with an even index stand 20 m from the centre and the others 38 m, 30 degrees
        // apart. Each is turned 15 degrees further than the last, so many yaws are covered.
        const float radius = i % 2 == 0 ? 20.0f : 38.0f;
        input.obstacles.push_back(
            {{radius * std::sin(angle), 1.5f, radius * std::cos(angle)}, {3, 1.5f, 2}, 15.0f * i});
    }
    // A ramp rising 2.5 m over 20 m, about 7 degrees, which puts a raised surface among the
    // obstacles.
    test::AddQuad(input, {-10, 0, -30}, {-10, 0, -24}, {10, 2.5f, -24}, {10, 2.5f, -30});
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(input, &error)) << error;

    const Vec3 corners[] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    for (const Vec3& from : corners) {
        // The pairs include a corner with itself, so a path that goes nowhere must succeed too.
        for (const Vec3& to : corners) {
            std::vector<Vec3> path;
            ASSERT_TRUE(mesh.FindPath(from, to, path));
            EXPECT_LT(glm::length(path.back() - to), 0.5f);
            for (std::size_t i = 1; i < path.size(); ++i) {
                for (const NavObstacle& box : input.obstacles) {
                    EXPECT_FALSE(CrossesFootprint(box, path[i - 1], path[i]));
                }
            }
        }
    }
}

// One way to spoil a good input. The name becomes part of the test's name, so it may hold only
// letters and digits; spoil is a plain function pointer, so its lambdas cannot capture; mentions
// is text the error has to contain.
struct BadInput {
    const char* name;
    void (*spoil)(NavBuildInput&);
    const char* mentions;
};

class NavMeshBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(NavMeshBadInput, FailsWithAMessageAndLeavesNoMesh) {
    NavMesh mesh;
    // A good mesh first, so that the failure visibly throws it away.
    ASSERT_TRUE(mesh.Build(test::FloorWithCentreBox(), nullptr));
    NavBuildInput input = test::FloorWithCentreBox();
    GetParam().spoil(input);

    std::vector<std::string> logged;
    std::string error;
    bool built = false;
    {
        // The inner block limits the capture to this one Build, and the lines are copied out
        // before it ends.
        test::LogCapture log;
        built = mesh.Build(input, &error);
        logged = log.Lines();
    }

    EXPECT_FALSE(built);
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    // Has to stop the test when it fails, because the next check reads logged[0].
    ASSERT_EQ(logged.size(), 1u);
    // The log line carries the same text that the caller gets, possibly with more around it.
    EXPECT_NE(logged[0].find(error), std::string::npos) << logged[0];
    // A failed Build must not leave the earlier mesh in place, or queries would answer for an
    // arena that is no longer there.
    EXPECT_FALSE(mesh.Ready());
    std::vector<Vec3> corners;
    EXPECT_FALSE(mesh.FindPath({0, 0, -30}, {0, 0, 30}, corners));
    EXPECT_FALSE(mesh.NearestPoint({0, 0, -30}).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadInput,
    ::testing::Values(
        BadInput{"NoTriangles", [](NavBuildInput& in) { in.indices.clear(); },
                 "no surface triangles"},
        BadInput{"NoVertices", [](NavBuildInput& in) { in.vertices.clear(); }, "outside"},
        BadInput{"BrokenTriangle", [](NavBuildInput& in) { in.indices.pop_back(); },
                 "multiple of 3"},
        BadInput{"IndexOutOfRange", [](NavBuildInput& in) { in.indices[4] = 99; }, "99"},
        BadInput{"NegativeIndex", [](NavBuildInput& in) { in.indices[0] = -1; }, "-1"},
        BadInput{
            "NanVertex",
            [](NavBuildInput& in) { in.vertices[2].y = std::numeric_limits<float>::quiet_NaN(); },
            "not finite"},
        BadInput{"ZeroCellSize", [](NavBuildInput& in) { in.cellSize = 0; }, "cellSize"},
        BadInput{"FlatObstacle", [](NavBuildInput& in) { in.obstacles[0].halfExtents.y = 0; },
                 "obstacle 0"},
        BadInput{"NoSlopeLimit", [](NavBuildInput& in) { in.maxSlopeDegrees = 90; },
                 "maxSlopeDegrees"},
        BadInput{"ShortAgent", [](NavBuildInput& in) { in.agentHeight = 0.3f; }, "agentHeight"},
        BadInput{"SurfacesAlongALine",
                 [](NavBuildInput& in) {
                     // The indices are valid, but all three points lie on the x axis, so the
                     // triangle covers nothing.
                     in.vertices = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
                     in.indices = {0, 1, 2};
                 },
                 "no area"},
        BadInput{"TooFineForOneTile", [](NavBuildInput& in) { in.cellSize = 0.02f; },
                 "raise cellSize"},
        // Counted as an int this grid wraps negative, slips past the size check and crashes.
        BadInput{"FloorTenBillionMetresAcross", [](NavBuildInput& in) { in = test::Floor(1e10f); },
                 "raise cellSize"},
        BadInput{"OnlyWalls",
                 [](NavBuildInput& in) {
                     in = test::Floor(50.0f);
                     // Stands the floor upright by turning its z into height: (50, 0, 50) becomes
                     // (50, 100, 5). The slant of 0.1 gives the wall some extent in z, so its
                     // bounds are not flat as in the case of the line.
                     for (Vec3& v : in.vertices) v = {v.x, v.z + 50.0f, v.x * 0.1f};
                 },
                 "no drivable area"},
        BadInput{"AllCoveredByAnObstacle",
                 [](NavBuildInput& in) {
                     // The surface itself is good; the obstacle is widened to 120 m by 120 m,
                     // which leaves no floor to drive on.
                     in.obstacles[0].halfExtents = {60, 2, 60};
                 },
                 "no drivable area"}),
    [](const ::testing::TestParamInfo<BadInput>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace wf
