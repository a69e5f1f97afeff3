#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/models/ModelLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

struct ShippedCase {
    const char* car;  ///< template
    const char* model;
    float distance;  ///< metres straight ahead of a 50 degree camera
    /// Meshes drawn, one model mesh each: the car's nodes, or "#lod1" / "#lod2" for the whole car
    /// simplified; none when culled.
    int nodes;
    const char* whole;
    int wheels;  ///< turning wheels drawn
};

class ShippedCarLodTest : public GameFixture, public ::testing::WithParamInterface<ShippedCase> {
  protected:
    /// The shipped template, cloned `distance` metres in front of the camera.
    void PlaceCar(const ShippedCase& c) {
        Open({{"objects",
               {{{"name", "Camera"},
                 {"tag", "FollowCamera"},
                 {"components", {{{"type", "FollowCamera"}, {"fieldOfView", 50}}}}},
                {{"name", "Floor"},
                 {"position", {0, -1.5, 0}},
                 {"scale", {10000, 1, 10000}},
                 {"components", {{{"type", "BoxCollider"}}}}}}}});
        std::ifstream in(std::string(WF_ASSETS_DIR) + "/templates/" + c.car + ".json");
        SceneObject& t =
            engine_->Loader().LoadTemplateJson(GetScene(), c.car, nlohmann::json::parse(in));
        GetScene().Clone(t, {0, 0, c.distance}, Quat{1, 0, 0, 0});
    }
    const RenderFrame& Build(SceneViewOptions options = {}) {
        return renderer_.Build(*engine_, {1280, 720}, options);
    }
    /// How many drawn meshes are the whole `model` as `level` ("#lod1"), and how many are not.
    std::pair<int, int> Count(const RenderFrame& frame, const std::string& model,
                              const std::string& level) {
        const ModelMesh* mesh = Service<ModelLibrary>().Find(model + level);
        int wholes = 0;
        int nodes = 0;
        for (const MeshDraw& d : frame.meshes) {
            EXPECT_NE(d.modelMesh, nullptr) << "a plain box is drawn";
            if (d.modelMesh == mesh)
                ++wholes;
            else
                ++nodes;
        }
        return {wholes, nodes};
    }
    SceneRenderer renderer_;
};

TEST_P(ShippedCarLodTest, AFarCarDrawsOnlyItsWholeSimplifiedMeshAndANearOneItsNodesAndWheels) {
    const ShippedCase& c = GetParam();
    PlaceCar(c);
    Run(0.1f);
    const RenderFrame& frame = Build();
    const auto [wholes, nodes] = Count(frame, c.model, c.whole[0] ? c.whole : "#lod1");
    EXPECT_EQ(nodes, c.nodes) << c.car << " at " << c.distance << " m";
    EXPECT_EQ(wholes, c.whole[0] ? 1 : 0) << c.car << " at " << c.distance << " m";
    EXPECT_EQ(renderer_.Stats().wheels, c.wheels);
}

// Brute: 7.07 m across, near above 0.12 of the screen (63 m), whole below it, coarser below
// 0.035 (217 m), culled below 0.004 (1.9 km). Its near draw is 5 body pieces, 4 wheels and 6
// parts; Rookie's 4 pieces, its gun's barrel, 4 wheels and 4 parts.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedCarLodTest,
                         ::testing::Values(ShippedCase{"Brute", "Brute", 10, 15, "", 4},
                                           ShippedCase{"Brute", "Brute", 60, 15, "", 4},
                                           ShippedCase{"Brute", "Brute", 70, 0, "#lod1", 0},
                                           ShippedCase{"Brute", "Brute", 400, 0, "#lod2", 0},
                                           ShippedCase{"Brute", "Brute", 2500, 0, "", 0},
                                           ShippedCase{"BrutePlayer", "Brute", 400, 0, "#lod2", 0},
                                           ShippedCase{"BruteWreck", "BruteWreck", 10, 9, "", 0},
                                           ShippedCase{"BruteWreck", "BruteWreck", 400, 0, "#lod2",
                                                       0},
                                           ShippedCase{"Rookie", "Rookie", 10, 13, "", 4},
                                           ShippedCase{"Rookie", "Rookie", 150, 0, "#lod1", 0},
                                           ShippedCase{"Rookie", "Rookie", 400, 0, "#lod2", 0}),
                         [](const ::testing::TestParamInfo<ShippedCase>& c) {
                             return std::string(c.param.car) + "At" +
                                    std::to_string(static_cast<int>(c.param.distance));
                         });

TEST_F(ShippedCarLodTest, WithoutLevelsOfDetailAFarCarDrawsItsNodes) {
    PlaceCar({"Brute", "Brute", 400, 0, "", 0});
    Run(0.1f);
    SceneViewOptions off;
    off.levelsOfDetail = false;
    const RenderFrame& frame = Build(off);
    EXPECT_EQ(frame.meshes.size(), 15u);
    for (const MeshDraw& d : frame.meshes)
        EXPECT_NE(d.modelMesh, Service<ModelLibrary>().Find("Brute#lod2"));
    EXPECT_EQ(renderer_.Stats().wheels, 4);
    EXPECT_EQ(Build().meshes.size(), 1u) << "and with them again, the one far mesh";
}

}  // namespace
}  // namespace wf::test
