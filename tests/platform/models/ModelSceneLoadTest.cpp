/*
 * Opens scene documents through the engine and checks how the models they name affect the load. A
 * model that resolves lets the scene open. One with a missing file, a malformed file or an unknown
 * node makes the load fail with a message, and the scene that was open before must stay in place.
 */
#include <gtest/gtest.h>

#include "platform/models/ModelLibrary.h"
#include "tests/platform/models/ModelFixtures.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

// Builds a scene with a MeshHolder on a child object, one level down, so that the model is met at
// /Car/Body and not at the root.
nlohmann::json Drawing(const std::string& model) {
    return {
        {"objects",
         {{{"name", "Car"},
           {"children",
            {{{"name", "Body"}, {"components", {{{"type", "MeshHolder"}, {"model", model}}}}}}}}}}};
}

class ModelSceneLoadTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Opens a first scene in each test, so that a refused load has something it could wrongly
        // tear down.
        Open({{"objects", {{{"name", "Before"}}}}});
    }
    /// Fails the load and returns the message, having checked that the scene open before
    /// stays open and nothing of the refused one came up.
    std::string Refused(const nlohmann::json& document) {
        std::string error;
        EXPECT_FALSE(engine_->OpenDocument("Models", document, &error));
        EXPECT_NE(GetScene().FindByPath("/Before"), nullptr);
        EXPECT_EQ(GetScene().FindByPath("/Car"), nullptr);
        return error;
    }
};

TEST_F(ModelSceneLoadTest, AShippedModelOpens) {
    Open(Drawing("Brute/Body"));
    EXPECT_NE(GetScene().FindByPath("/Car/Body"), nullptr);
}

TEST_F(ModelSceneLoadTest, AMissingModelFileStopsTheLoadNamingItAndTheObject) {
    const std::string error = Refused(Drawing("NoSuchCar/Body"));
    EXPECT_NE(error.find(std::string(WF_ASSETS_DIR) + "/models/NoSuchCar.glb"), std::string::npos)
        << error;
    EXPECT_NE(error.find("Car/Body"), std::string::npos) << error;
}

TEST_F(ModelSceneLoadTest, AMalformedModelFileStopsTheLoadNamingIt) {
    ModelFolder folder;
    // The text begins with the four letters that open a binary glTF file, so a reader that checked
    // those alone would carry on. What follows is no valid header.
    const std::string broken = folder.Write("Broken.glb", "glTF but not really");
    Service<ModelLibrary>();  // the engine's own, replaced below by one on the fixture folder
    // Must happen before the load, which looks up its models in whichever library the engine holds
    // at that moment.
    engine_->Services().Emplace<ModelLibrary>(folder.Path());
    const std::string error = Refused(Drawing("Broken/Body"));
    EXPECT_NE(error.find(broken), std::string::npos) << error;
}

TEST_F(ModelSceneLoadTest, ANodeTheModelLacksStopsTheLoad) {
    const std::string error = Refused(Drawing("Brute/Wing"));
    // The file name and the missing node must stand together in the message, so it can be read
    // without knowing which document was being opened.
    EXPECT_NE(error.find("Brute.glb: no node \"Wing\""), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
