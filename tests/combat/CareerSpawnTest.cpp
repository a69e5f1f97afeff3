/*
 * Checks which vehicle the spawner puts on the start position and which mode root it switches on,
 * for career levels and for battles. OpenLevelScene writes the choices into the game manager and
 * then opens a scene in which every root starts inactive, so an active root must have been
 * switched on by the running scene. Career choices come from the vehicle selection and the saved
 * store, battle choices from the manager's car index. All of these must be set before the scene is
 * opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "career/VehicleSelection.h"
#include "combat/CarSpawner.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/CombatFixture.h"

namespace wf::test {
namespace {

class CareerSpawnTest : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Registered before any test opens its scene, so that the "@Garage" references in the
        // spawner's list have templates to resolve to.
        engine_->AddSceneSetup([this](Scene& s) {
            for (int i = 0; i < 3; ++i) {
                const std::string n = "Garage" + std::to_string(i);
                engine_->Loader().LoadTemplateJson(s, n, CarTemplate(n, false));
            }
        });
    }
    void OpenLevelScene(bool career) {
        CustomGameManager& setup = CustomGameManager::Instance();
        setup.career = career;
        setup.battleMode = "CaptureTheFlag";
        // Points at Player1 in both modes: a battle must use it and a career level must ignore it.
        setup.playerCarIndex = 1;
        Open({{"objects",
               {{{"name", "Start"}, {"position", {3.0, 0.5, 4.0}}},
                {{"name", "DM"}, {"active", false}},
                {{"name", "CTF"}, {"active", false}},
                {{"name", "FFA"}, {"active", false}},
                {{"name", "Career"}, {"active", false}},
                {{"name", "Spawner"},
                 {"components",
                  {{{"type", "CarSpawner"},
                    {"spawnableVehicles", {"@Player0", "@Player1"}},
                    {"careerVehicles", {"@Garage0", "@Garage1", "@Garage2"}},
                    {"spawnPosition", "/Start"},
                    {"deathMatch", "/DM"},
                    {"captureTheFlag", "/CTF"},
                    {"freeForAll", "/FFA"},
                    {"careerLevel", "/Career"}}}}}}}});
        Run(1.0f / 60.0f);
    }
    SceneObject* Driven() { return Service<PlayerVehicle>().Current(); }
};

TEST_F(CareerSpawnTest, ACareerLevelShowsTheCareerRootAndDrivesTheGaragesVehicle) {
    // The index picked in the garage counts from 0; driven is the name of the vehicle expected on
    // the start position.
    struct Case {
        int picked;
        bool owned;
        const char* driven;
    };
    for (const Case c :
         {Case{2, true, "Garage2"}, Case{2, false, "Garage0"}, Case{0, true, "Garage0"}}) {
        // A fresh store for each case, or the Vehicle3 saved by the first case would make the
        // second one owned as well.
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        Service<SavedStore>().SetInt("Vehicle1", 1);
        // Saved keys count from 1 while the selection counts from 0, so pick 2 is stored as
        // "Vehicle3". In the second case that key stays unset and the spawner falls back to
        // Garage0.
        if (c.owned) Service<SavedStore>().SetInt("Vehicle" + std::to_string(c.picked + 1), 1);
        VehicleSelection::activeObjectIdx = c.picked;
        OpenLevelScene(true);
        EXPECT_TRUE(At("/Career").ActiveSelf());
        EXPECT_FALSE(At("/CTF").ActiveSelf()) << "a level runs no battle manager";
        ASSERT_NE(Driven(), nullptr);
        EXPECT_EQ(Driven()->name, c.driven) << "not the showroom's Player1";
        EXPECT_EQ(Driven()->tag, "Player");
        // The x of "/Start", which shows that the car was placed and not left at its template's
        // position.
        EXPECT_NEAR(Driven()->placement.Position().x, 3.0f, 1e-3f);
    }
}

TEST_F(CareerSpawnTest, ABattleShowsItsModeRootAndNotTheCareers) {
    // A garage pick that a battle must not look at; following it would not give Player1.
    VehicleSelection::activeObjectIdx = 2;
    OpenLevelScene(false);
    EXPECT_TRUE(At("/CTF").ActiveSelf());
    EXPECT_FALSE(At("/Career").ActiveSelf());
    ASSERT_NE(Driven(), nullptr);
    EXPECT_EQ(Driven()->name, "Player1");
    // In a team battle the player's car carries its side's tag, while a career level leaves it as
    // "Player".
    EXPECT_EQ(Driven()->tag, "MyCars");
}

}  // namespace
}  // namespace wf::test
