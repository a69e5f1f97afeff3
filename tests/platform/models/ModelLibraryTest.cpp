/*
 * Looks up meshes by name in the shipped models folder and checks what the library hands back.
 * Names take the form model, model/node, or either of those with a level suffix such as #lod1.
 * Failing names must give null and a message that stays the same on a second request, while good
 * names must give the same mesh pointer each time. The tests also compare triangle counts between
 * levels and check which level counts as the coarsest.
 */
#include "platform/models/ModelLibrary.h"

#include <gtest/gtest.h>

#include "platform/models/ModelSimplifier.h"
#include "tests/platform/models/ModelFixtures.h"

namespace wf {
namespace {

const std::string kShipped = std::string(WF_ASSETS_DIR) + "/models";

struct BadName {
    const char* name;
    /// Each part must be in the message.
    std::vector<std::string> says;
};

// Runs one test body over a table of names the library must turn down, each with the fragments its
// message has to contain.
class ModelLibraryRefuses : public ::testing::TestWithParam<BadName> {};

TEST_P(ModelLibraryRefuses, ANameItCannotServeSayingWhy) {
    ModelLibrary library(kShipped);
    std::string error;
    EXPECT_EQ(library.Find(GetParam().name, &error), nullptr);
    for (const std::string& part : GetParam().says)
        EXPECT_NE(error.find(part), std::string::npos) << error;
    // Asked again, it says the same without reading anything new.
    std::string again;
    EXPECT_EQ(library.Find(GetParam().name, &again), nullptr);
    // The whole message is compared here, not just the listed fragments, so a remembered failure
    // must keep its full text.
    EXPECT_EQ(again, error);
}

// The table covers a missing file, a missing node, a level past the last one, a level that is not
// a number, and a model with no node after the slash. File failures must show the full path that
// was tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelLibraryRefuses,
    ::testing::Values(BadName{"NoSuchCar/Body", {kShipped + "/NoSuchCar.glb", "not found"}},
                      BadName{"Brute/Wing", {kShipped + "/Brute.glb", "no node \"Wing\""}},
                      BadName{"Brute/Body#lod3", {"Brute/Body#lod3", "#lod1 or #lod2"}},
                      BadName{"Brute/Body#lodx", {"Brute/Body#lodx"}},
                      BadName{"Brute/", {"Brute/"}}, BadName{"", {"<model>/<node>"}}));

TEST(ModelLibrary, ServesNodesWholeModelsAndTheirLevelsOnceEach) {
    ModelLibrary library(kShipped);
    const ModelMesh* body = library.Find("Brute/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(library.Find("Brute/Body"), body) << "the same mesh, not a second copy";
    const ModelMesh* whole = library.Find("Brute");
    ASSERT_NE(whole, nullptr);
    const ModelFile file = ModelFile::Load(kShipped + "/Brute.glb");
    std::size_t triangles = 0;
    for (const ModelNode& node : file.Nodes()) triangles += node.mesh->TriangleCount();
    // The file is loaded a second time, apart from the library, to get an independent count.
    // Merging the nodes may neither drop nor repeat a triangle.
    EXPECT_EQ(whole->TriangleCount(), triangles);
    // The whole model stands where the file puts its nodes: a front wheel's lowest point is
    // near the ground under the nose, not at the origin.
    float frontLow = 1e9f;
    // Picks out the vertices on one side of the front. If none match, frontLow stays at 1e9 and
    // the check below fails, so an empty selection cannot pass. The expected height is -0.78, give
    // or take 0.06.
    for (const ModelVertex& v : whole->vertices) {
        if (v.position.z > 1.0f && v.position.x < -1.2f)
            frontLow = std::min(frontLow, v.position.y);
    }
    EXPECT_NEAR(frontLow, -0.2f - 0.58f, 0.06f);
    for (const char* name : {"Brute/Body", "Brute"}) {
        // This pointer is read again after the two lookups that follow, so a mesh already handed
        // out must stay valid while the library makes more.
        const ModelMesh* full = library.Find(name);
        const ModelMesh* lod1 = library.Find(std::string(name) + "#lod1");
        const ModelMesh* lod2 = library.Find(std::string(name) + "#lod2");
        ASSERT_TRUE(lod1 && lod2) << name;
        EXPECT_EQ(library.Find(std::string(name) + "#lod1"), lod1);
        EXPECT_LT(lod2->TriangleCount(), lod1->TriangleCount()) << name;
        EXPECT_LT(lod1->TriangleCount(), full->TriangleCount()) << name;
        EXPECT_GT(lod2->TriangleCount(), 0u) << name;
    }
}

// A level suffix in the request is ignored: asking for #lod1 or #lod2 leads to the same last level
// as the plain name. A name that cannot be served gives null, including one whose node exists but
// whose level does not.
TEST(ModelLibrary, CoarsestIsTheLastLevelOfTheNamedMeshWhateverLevelIsAsked) {
    ModelLibrary library(kShipped);
    const struct {
        const char* name;
        const char* coarsest;  ///< null: none
    } cases[] = {
        {"Brute/Body", "Brute/Body#lod2"},
        {"Brute/Body#lod1", "Brute/Body#lod2"},
        {"Brute/Body#lod2", "Brute/Body#lod2"},
        {"Brute", "Brute#lod2"},
        {"Brute#lod1", "Brute#lod2"},
        {"Brute/WheelFL", "Brute/WheelFL#lod2"},
        {"Brute/Wing", nullptr},
        {"Brute/Body#lod3", nullptr},
        {"NoSuchCar/Body", nullptr},
    };
    for (const auto& c : cases) {
        const ModelMesh* expected = c.coarsest ? library.Find(c.coarsest) : nullptr;
        if (c.coarsest) {
            // Without this stop, a failed lookup of the expected mesh would leave null on both
            // sides and the comparison would pass for the wrong reason.
            ASSERT_NE(expected, nullptr) << c.coarsest;
        }
        EXPECT_EQ(library.Coarsest(c.name), expected) << c.name;
        EXPECT_EQ(library.Coarsest(c.name), expected) << c.name << ", asked again";
    }
    // Guards the table itself: if the coarsest level were simply the full mesh under another name,
    // the rows above could still agree.
    EXPECT_NE(library.Coarsest("Brute/Body"), library.Find("Brute/Body"));
}

}  // namespace
}  // namespace wf
