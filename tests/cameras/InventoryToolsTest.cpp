/*
 * Opens small JSON scenes and checks what two inventory components write to the log:
 * ListMeshVertCount, which totals vertices and triangle indices over the MeshHolders at and below
 * its object, and ListLODGroups, which names LodGroups and then gives their number. Both are
 * judged by log text alone, so wording and spacing matter. The mesh totals must be there once Open
 * returns, while the LOD listing waits for the first Run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "cameras/ListLODGroups.h"
#include "cameras/ListMeshVertCount.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

json Mesh(int kind) {
    return {{"type", "MeshHolder"}, {"kind", kind}};
}

class InventoryToolsTest : public GameFixture {};

TEST_F(InventoryToolsTest, ASingleCubeLogsItsVerticesAndTriangleIndices) {
    Open({{"objects",
           {{{"name", "Cube"}, {"components", {Mesh(0), {{"type", "ListMeshVertCount"}}}}}}}});
    // A cube has four vertices on each of its six faces, 24; the figure after Triangles counts
    // indices, so 12 triangles give 36.
    EXPECT_EQ(log_->CountWith({"Cube Vertices 24  Triangles 36"}), 1);
}

TEST_F(InventoryToolsTest, MeshCountsSumEveryHolderBelowHiddenOnesTooAndLogEachTimeShown) {
    Open({{"objects",
           {{{"name", "Yard"},
             {"components", {{{"type", "ListMeshVertCount"}}}},
             {"children",
              {{{"name", "Tank"}, {"components", {Mesh(1)}}},
               {{"name", "Shed"},
                {"active", false},
                {"components", {Mesh(0), Mesh(3)}},
                {"children", {{{"name", "Slab"}, {"components", {Mesh(2)}}}}}},
               {{"name", "Broken"}, {"components", {Mesh(9)}}}}}}}}});
    // Cylinder 122 + 240, box 24 + 36, ramp 18 + 24, plane 4 + 6; the unknown kind has no mesh.
    const std::string line = "Yard Vertices 168  Triangles 306";
    EXPECT_EQ(log_->CountWith({line}), 1);
    // No frame runs between hiding and showing, so the second line has to come from the activation
    // itself.
    SceneObject& yard = At("/Yard");
    yard.SetActive(false);
    yard.SetActive(true);
    EXPECT_EQ(log_->CountWith({line}), 2) << "shown again, logged again";
}

TEST_F(InventoryToolsTest, LodGroupsAreListedByNameWithARuleAndTheirCountOnTheFirstRun) {
    const json group = {{"type", "LodGroup"}};
    Open({{"objects",
           {{{"name", "Convoy"},
             {"components", {{{"type", "ListLODGroups"}}}},
             {"children",
              {{{"name", "Lead"}, {"components", {group}}},
               {{"name", "Parked"}, {"active", false}, {"components", {group}}},
               {{"name", "Trailer"},
                {"children", {{{"name", "Tail"}, {"components", {group}}}}}}}}}}}});
    EXPECT_EQ(log_->CountWith({"LodGroups found"}), 0) << "nothing before the first run";
    Run(1.0f / 60.0f);
    const std::vector<std::string>& lines = log_->Lines();
    // The row of 47 dashes is the anchor: the names end right above it and the total follows right
    // below. Parked is hidden, so the total leaves it out.
    const auto rule = std::find(lines.begin(), lines.end(), std::string(47, '-'));
    ASSERT_NE(rule, lines.end());
    ASSERT_GE(rule - lines.begin(), 2);
    EXPECT_EQ(*(rule - 2), "Lead");
    EXPECT_EQ(*(rule - 1), "Tail");
    ASSERT_NE(rule + 1, lines.end());
    EXPECT_EQ(*(rule + 1), "2 LodGroups found");
    Run(1.0f / 60.0f);
    EXPECT_EQ(log_->CountWith({"LodGroups found"}), 1) << "once only";
}

}  // namespace
}  // namespace wf::test
