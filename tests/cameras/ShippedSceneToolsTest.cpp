/*
 * Checks the shipped GamePlay scene rather than a made-up one. The first suite opens it under
 * several random seeds and measures every scattered prop against the places that must stay free.
 * The second looks up the battle car templates and checks how their LodGroup levels are built.
 * Both read the shipped scene list before opening the scene by name, so they depend on the object
 * paths and names used in the assets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cameras/ObjectSpawners.h"
#include "platform/visual/LodGroup.h"
#include "platform/visual/MeshHolder.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

class ShippedSceneToolsTest : public GameFixture, public ::testing::WithParamInterface<int> {
  protected:
    void OpenGamePlay() {
        // Seeded before opening, because the props are scattered as the scene opens and each
        // parameter should give its own layout.
        Service<Random>().Seed(static_cast<std::uint64_t>(GetParam()));
        std::string error;
        ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
        ASSERT_TRUE(engine_->OpenNow("GamePlay", &error)) << error;
    }
    // Takes world positions of the direct children only; deeper descendants are not visited.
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
        // An empty group would let the distance checks below pass without testing its places, so
        // each must supply some.
        EXPECT_FALSE(places.empty()) << group;
        kept.insert(kept.end(), places.begin(), places.end());
    }
    int props = 0;
    for (const char* field : {"/ArenaProps/RockField", "/ArenaProps/Scrap"}) {
        const auto* spawner = At(field).Get<ObjectSpawners>();
        ASSERT_NE(spawner, nullptr) << field;
        EXPECT_GE(spawner->clearRadius, 5.0f) << field;
        // Each prop is held against the places of all four groups, using the radius set on its own
        // spawner.
        for (const SceneObject* prop : At(field).Children()) {
            ++props;
            const Vec3 p = prop->placement.Position();
            EXPECT_LT(std::abs(p.y), 0.05f) << prop->Path() << " stands on the floor";
            for (const Vec3& place : kept)
                EXPECT_GE(FlatDistance(p, place), spawner->clearRadius)
                    << prop->Path() << " at " << p.x << ", " << p.z;
        }
    }
    // Guards against a scatter so sparse that the loops above prove next to nothing.
    EXPECT_GT(props, 10) << "seed " << GetParam();
}

// Four layouts, since a single seed could keep clear of the places by luck.
INSTANTIATE_TEST_SUITE_P(Seeds, ShippedSceneToolsTest, ::testing::Values(1, 2, 3, 4));

class ShippedCarsTest : public GameFixture {};

// Near, a car is its model's pieces, its turning wheels and the parts that come loose (these stay
// right under the car, where WheelNode and CarController look for them); further off, the whole
// car as one simplified mesh, coarser the further.
TEST_F(ShippedCarsTest, EveryBattleCarDrawsItsPiecesNearAndOneSimplifiedMeshFurtherOff) {
    std::string error;
    ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
    ASSERT_TRUE(engine_->OpenNow("GamePlay", &error)) << error;
    int cars = 0;
    for (const char* name : {"Ravager", "IronHog", "Brute", "Scorpion", "Mammoth"}) {
        // Each car has two templates, for example Ravager and RavagerPlayer, and both must meet
        // the same rules.
        for (const std::string& templateName : {std::string(name), std::string(name) + "Player"}) {
            const SceneObject* car = GetScene().FindTemplate(templateName);
            ASSERT_NE(car, nullptr) << templateName;
            const auto* lod = car->Get<LodGroup>();
            ASSERT_NE(lod, nullptr) << templateName;
            ASSERT_EQ(lod->levels.size(), 3u) << templateName;
            ASSERT_EQ(lod->screenHeights.size(), 3u) << templateName;
            for (std::size_t i = 0; i < 3; ++i) {
                const SceneObject* level = lod->levels[i].Get();
                ASSERT_NE(level, nullptr) << templateName << " level " << i;
                EXPECT_EQ(level->Parent(), car) << templateName;
                if (i > 0) {
                    // The heights must strictly fall from level to level, so that each coarser
                    // level takes over at a smaller size on screen.
                    EXPECT_GT(lod->screenHeights[i - 1], lod->screenHeights[i]) << templateName;
                }
            }
            // The nearest level is built from several child pieces, while the two further ones
            // carry a single mesh on the level object itself and have no children.
            EXPECT_GT(lod->levels[0]->Children().size(), 1u) << templateName;
            for (std::size_t i = 1; i < 3; ++i) {
                const auto* whole = lod->levels[i]->Get<MeshHolder>();
                ASSERT_NE(whole, nullptr) << templateName;
                // The model takes the plain car name in both templates: level 2 of RavagerPlayer
                // is Ravager#lod2.
                EXPECT_EQ(whole->model, std::string(name) + "#lod" + std::to_string(i));
                EXPECT_TRUE(lod->levels[i]->Children().empty()) << templateName;
            }
            std::vector<std::string> finest;
            for (const Ref<SceneObject>& piece : lod->withFinest) {
                // The reference must resolve before its parent and name are read below.
                ASSERT_TRUE(piece) << templateName;
                EXPECT_EQ(piece->Parent(), car) << templateName;
                finest.push_back(piece->name);
            }
            // Comparing whole vectors fixes the number and the order of these parts as well as
            // their names.
            EXPECT_EQ(finest, (std::vector<std::string>{"WheelFL", "WheelFR", "WheelRL", "WheelRR",
                                                        "Parts"}))
                << templateName;
            ++cars;
        }
    }
    EXPECT_EQ(cars, 10);
}

}  // namespace
}  // namespace wf::test
