#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cameras/ObjectSpawners.h"
#include "platform/visual/LodGroup.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

class ShippedSceneToolsTest : public GameFixture, public ::testing::WithParamInterface<int> {
  protected:
    void OpenGamePlay() {
        Service<Random>().Seed(static_cast<std::uint64_t>(GetParam()));
        std::string error;
        ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
        ASSERT_TRUE(engine_->OpenNow("GamePlay", &error)) << error;
    }
    std::vector<Vec3> PlacesUnder(const std::string& path) {
        std::vector<Vec3> at;
        for (const SceneObject* c : At(path).Children()) at.push_back(c->placement.Position());
        return at;
    }
};

TEST_P(ShippedSceneToolsTest, TheArenasPropsKeepClearOfSpawnsCapturePlacesAndPasses) {
    OpenGamePlay();
    std::vector<Vec3> kept;
    for (const char* group : {"/Arena/SpawnPoints", "/Arena/CapturePlaces", "/Arena/PowerUpPoints",
                              "/ArenaProps/ChokePoints"}) {
        const std::vector<Vec3> places = PlacesUnder(group);
        EXPECT_FALSE(places.empty()) << group;
        kept.insert(kept.end(), places.begin(), places.end());
    }
    int props = 0;
    for (const char* field : {"/ArenaProps/RockField", "/ArenaProps/Scrap"}) {
        const auto* spawner = At(field).Get<ObjectSpawners>();
        ASSERT_NE(spawner, nullptr) << field;
        EXPECT_GE(spawner->clearRadius, 5.0f) << field;
        for (const SceneObject* prop : At(field).Children()) {
            ++props;
            const Vec3 p = prop->placement.Position();
            EXPECT_LT(std::abs(p.y), 0.05f) << prop->Path() << " stands on the floor";
            for (const Vec3& place : kept)
                EXPECT_GE(FlatDistance(p, place), spawner->clearRadius)
                    << prop->Path() << " at " << p.x << ", " << p.z;
        }
    }
    EXPECT_GT(props, 10) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedSceneToolsTest, ::testing::Values(1, 2, 3, 4));

class ShippedCarsTest : public GameFixture {};

TEST_F(ShippedCarsTest, EveryBattleCarDrawsItsLooseBitsNearAndASingleHullFar) {
    std::string error;
    ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
    ASSERT_TRUE(engine_->OpenNow("GamePlay", &error)) << error;
    int cars = 0;
    for (const char* name : {"Ravager", "IronHog", "Brute", "Scorpion", "Mammoth"}) {
        for (const std::string& templateName : {std::string(name), std::string(name) + "Player"}) {
            const SceneObject* car = GetScene().FindTemplate(templateName);
            ASSERT_NE(car, nullptr) << templateName;
            const auto* lod = car->Get<LodGroup>();
            ASSERT_NE(lod, nullptr) << templateName;
            ASSERT_EQ(lod->levels.size(), 2u) << templateName;
            ASSERT_EQ(lod->screenHeights.size(), 2u) << templateName;
            EXPECT_GT(lod->screenHeights[0], lod->screenHeights[1]) << templateName;
            const SceneObject* near = lod->levels[0].Get();
            const SceneObject* far = lod->levels[1].Get();
            ASSERT_TRUE(near && far) << templateName;
            EXPECT_EQ(near->Parent(), car);
            EXPECT_EQ(far->Parent(), car);
            EXPECT_EQ(near->name, "Parts") << "the parts that come loose are the fine level";
            EXPECT_GT(near->Children().size(), 1u) << templateName;
            EXPECT_NE(far->Get<MeshHolder>(), nullptr) << templateName;
            EXPECT_TRUE(far->Children().empty()) << templateName;
            ++cars;
        }
    }
    EXPECT_EQ(cars, 10);
}

}  // namespace
}  // namespace wf::test
