/*
 * Loads models, both broken and good, and checks the error message or the nodes and meshes that
 * come back. Broken files are written to a folder made for the test, one per case, and must throw
 * an error that names the path. Good ones are a small triangle with known values and a shipped
 * car, whose vertex counts are compared with the file's own index, read here without the loader.
 */
#include "platform/models/ModelFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "tests/platform/models/ModelFixtures.h"

namespace wf {
namespace {

using test::ModelFolder;
using test::OneTriangle;

std::string ShippedModel(const std::string& name) {
    return std::string(WF_ASSETS_DIR) + "/models/" + name + ".glb";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BadFile {
    const char* name;
    /// Empty: the file is not written at all.
    std::string bytes;
    /// Part of the reason the message gives, after the file's path.
    const char* why;
};

class ModelFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(ModelFileErrors, StopTheLoadWithAMessageNamingTheFile) {
    const BadFile& c = GetParam();
    ModelFolder folder;
    const std::string path = folder.Path() + "/" + c.name;
    // An empty `bytes` leaves the path without a file, which is how the not-found case comes
    // about.
    if (!c.bytes.empty()) folder.Write(c.name, c.bytes);
    try {
        ModelFile::Load(path);
        // Reached when Load returns normally. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << c.name << " loaded";
    } catch (const ModelFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        // An empty `why` is found in any message, so those cases check just the type of the error
        // and the path.
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

// Well-formed, with a scene and a node but no mesh, so it gets past parsing and fails on its
// content.
const std::string kNoMesh =
    R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"Empty"}]})";

// Index 7 lies past a triangle's three vertices, and four indices leave one over after the first
// triangle. The truncated file keeps the first 200 bytes of a real model, so it starts out valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFileErrors,
    ::testing::Values(BadFile{"Missing.glb", "", "not found"},
                      BadFile{"Garbage.glb", "this is no model at all", ""},
                      BadFile{"Truncated.glb", Bytes(ShippedModel("Brute")).substr(0, 200), ""},
                      BadFile{"Garbage.gltf", "{\"asset\": ", ""},
                      BadFile{"NoMesh.gltf", kNoMesh, "holds no triangle mesh"},
                      BadFile{"BadIndex.gltf", OneTriangle({0, 1, 7}),
                              "an index points past the vertices"},
                      BadFile{"Pairs.gltf", OneTriangle({0, 1, 2, 0}), "does not come in threes"}),
    [](const auto& param) {
        std::string n = param.param.name;
        // Test names may not hold a dot, and the ending keeps them apart: Garbage.glb becomes
        // GarbageGlb and Garbage.gltf becomes GarbageGltf.
        return n.substr(0, n.find('.')) + (n.ends_with(".glb") ? "Glb" : "Gltf");
    });

TEST(ModelFile, ReadsANodesTrianglePaintedAndFacingTheWayItWinds) {
    ModelFolder folder;
    for (const auto& indices :
         {std::vector<std::uint16_t>{}, std::vector<std::uint16_t>{0, 1, 2}}) {
        // Run with an empty index list and with 0, 1, 2; both must give the same single triangle.
        const ModelFile file = ModelFile::Load(folder.Write("Tri.gltf", OneTriangle(indices)));
        ASSERT_EQ(file.Nodes().size(), 1u);
        const ModelNode& node = file.Nodes()[0];
        EXPECT_EQ(node.name, "Tri");
        EXPECT_EQ(node.translation, Vec3(1, 2, 3));
        ASSERT_EQ(node.mesh->TriangleCount(), 1u);
        for (const ModelVertex& v : node.mesh->vertices) {
            // The file gives no normals: the face's, by its winding.
            EXPECT_NEAR(glm::distance(v.normal, Vec3(0, 0, 1)), 0.0f, 1e-6f);
            EXPECT_EQ(v.tint, Vec3(0.5f, 0.25f, 1.0f));
        }
        // Find returns the address of the node inside the file, not a copy, so the pointer is good
        // only while `file` lives.
        EXPECT_EQ(file.Find("Tri"), &node);
        EXPECT_EQ(file.Find("Other"), nullptr);
    }
}

// What the file's own index says each node holds, read without the loader.
std::map<std::string, std::size_t> VertexCountsInTheFile(const std::string& path) {
    const std::string bytes = Bytes(path);
    std::uint32_t length = 0;
    // A .glb starts with a 12-byte header; the first chunk's length follows at byte 12, its type
    // at 16 and its JSON text at 20. The copy takes the length in the machine's own byte order,
    // which must be little-endian like the file.
    std::memcpy(&length, bytes.data() + 12, 4);
    const nlohmann::json gltf = nlohmann::json::parse(bytes.substr(20, length));
    std::map<std::string, std::size_t> counts;
    for (const auto& node : gltf["nodes"]) {
        // A mesh may be split into several primitives, so their POSITION counts are added up to
        // match the one merged mesh per node.
        for (const auto& p : gltf["meshes"][node["mesh"].get<int>()]["primitives"])
            counts[node["name"]] +=
                gltf["accessors"][p["attributes"]["POSITION"].get<int>()]["count"]
                    .get<std::size_t>();
    }
    return counts;
}

TEST(ModelFile, ACommittedCarHasItsPiecesAndFourWheelsSharingOneMesh) {
    const std::string path = ShippedModel("Brute");
    const ModelFile file = ModelFile::Load(path);
    std::set<std::string> names;
    for (const ModelNode& node : file.Nodes()) names.insert(node.name);
    EXPECT_EQ(names,
              (std::set<std::string>{"Body", "Cabin", "CageBarL", "CageBarR", "CageBarFront",
                                     "Hood", "FrontBumper", "RearBumper", "LeftPanel", "RightPanel",
                                     "RoofRack", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}));
    const auto counts = VertexCountsInTheFile(path);
    for (const ModelNode& node : file.Nodes()) {
        // at() throws for a name the index lacks, so an unknown node cannot pass as zero vertices.
        EXPECT_EQ(node.mesh->vertices.size(), counts.at(node.name)) << node.name;
        for (std::uint32_t i : node.mesh->indices) ASSERT_LT(i, node.mesh->vertices.size());
        for (const ModelVertex& v : node.mesh->vertices)
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << node.name;
    }
    // Exact counts of the committed model, to be updated when it is exported again.
    EXPECT_EQ(file.Find("Body")->mesh->vertices.size(), 1064u);
    EXPECT_EQ(file.Find("WheelFL")->mesh->vertices.size(), 1042u);
    // Compares addresses, not contents: the four wheels must point at one mesh object, and equal
    // copies would fail.
    const ModelMesh* tyre = file.Find("WheelFL")->mesh.get();
    for (const char* wheel : {"WheelFR", "WheelRL", "WheelRR"})
        EXPECT_EQ(file.Find(wheel)->mesh.get(), tyre) << wheel;
    // Painted: the body in more than one colour (paint, trim, lights).
    std::set<std::tuple<float, float, float>> tints;
    // Tuples, because a set needs an ordering. Colours count as different unless their three
    // values are exactly equal.
    for (const ModelVertex& v : file.Find("Body")->mesh->vertices)
        tints.insert({v.tint.x, v.tint.y, v.tint.z});
    EXPECT_GE(tints.size(), 3u);
}

}  // namespace
}  // namespace wf
