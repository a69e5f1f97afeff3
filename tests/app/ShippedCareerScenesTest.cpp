/*
 * Opens the shipped career scenes and checks that their data and behaviour fit together: button
 * bindings, filled fields, prices, missions, spawning, firing, checkpoints and the ways from one
 * scene to the next. A test typically sets shared state, opens a scene, runs the engine for a
 * fraction of a second and then reads objects by their path. The state has to be set before the
 * scene opens, because the saved Level and the career flag and battleMode in CustomGameManager
 * decide what GamePlay becomes. Contacts, kills and button presses are delivered directly, so no
 * test has to drive or aim.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/CHECKPOINT.h"
#include "career/GameManager.h"
#include "career/LevelCheckpoint.h"
#include "career/LevelSelection.h"
#include "career/UIManager.h"
#include "career/VehicleSelection.h"
#include "career/bubbleEffect.h"
#include "combat/CarSpawner.h"
#include "combat/Explosions.h"
#include "combat/HealthPlayer.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/InputState.h"
#include "platform/input/PlayerControls.h"
#include "platform/models/ModelLibrary.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldText.h"
#include "platform/scene/LifecycleDriver.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/LineWidget.h"
#include "platform/ui/RoundImage.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/visual/EffectEmitter.h"
#include "state/CustomGameManager.h"
#include "tests/support/DisplayCopies.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

/// What a level pays for each destroyed enemy when it is won.
constexpr int kPayPerCar = 200;

/// The shipped career scenes, opened through the shipped scene list.
class ShippedCareerScenesTest : public GameFixture {
  protected:
    // The level is counted from zero, like the rows of missiondata: 0 is the first level and 9 the
    // tenth. Both values are written before the scene opens, since the scene takes them up as it
    // starts.
    bool OpenCareerLevel(int level) {
        Service<SavedStore>().SetInt("Level", level);
        CustomGameManager::Instance().career = true;
        return OpenShippedScene("GamePlay");
    }
    // Walks depth first, each parent before its children. The walk calls itself by name, which is
    // why it is a std::function captured by reference rather than a plain auto lambda.
    void ForEachObject(const std::function<void(SceneObject&)>& visit) {
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            visit(o);
            for (SceneObject* child : o.Children()) walk(*child);
        };
        for (SceneObject* root : GetScene().Roots()) walk(*root);
    }
    /// Every field of `c`, or entry of a list field, that the scene left empty, by name.
    static std::vector<std::string> UnsetFields(const Component& c) {
        std::vector<std::string> unset;
        for (const FieldInfo& f : c.Info().fields) {
            // The field is turned into text and searched for the null text. With N for that text,
            // "N" is caught by the equality, "N, a" by the search for "N," and "a, N" by the
            // search for ", N".
            const std::string value = f.write(c);
            if (value == FieldText::Null() ||
                value.find(FieldText::Null() + ",") != std::string::npos ||
                value.find(", " + FieldText::Null()) != std::string::npos)
                unset.push_back(f.name);
        }
        return unset;
    }
    /// The paths of the buttons whose binding does not resolve, with what is wrong.
    std::vector<std::string> BrokenBindings(int* buttons) {
        std::vector<std::string> broken;
        ForEachObject([&](SceneObject& o) {
            if (const Button* b = o.Get<Button>()) {
                // Only ever added to, so the caller must start the count at 0.
                ++*buttons;
                // An empty answer from CheckBinding means that the binding resolves.
                if (const std::string why = b->CheckBinding(); !why.empty())
                    broken.push_back(o.Path() + ": " + why);
            }
        });
        return broken;
    }
    // Throws instead of using ASSERT, which gtest allows only in functions returning void. The
    // reference points into the open scene, so it must not be used after another scene is opened.
    const GameManager& Level() {
        const GameManager* manager = At("/Career").Get<GameManager>();
        if (!manager) throw std::runtime_error("/Career carries no GameManager");
        return *manager;
    }
};

struct SceneCase {
    const char* scene;
    const char* root;  ///< the object carrying the scene's own component
    // A lower bound: buttons can be added freely, but a scene in which the walk finds too few
    // fails instead of passing with nothing checked.
    int leastButtons;
};

class ShippedCareerSceneLoadTest : public ShippedCareerScenesTest,
                                   public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ShippedCareerSceneLoadTest, LoadsWithEveryBindingResolvedAndItsComponentFullySet) {
    const SceneCase c = GetParam();
    // GamePlay serves both battles and career levels, and the career root is hidden in a battle.
    if (std::string(c.scene) == "GamePlay") CustomGameManager::Instance().career = true;
    ASSERT_TRUE(OpenShippedScene(c.scene));
    Run(0.2f);
    int buttons = 0;
    EXPECT_EQ(BrokenBindings(&buttons), std::vector<std::string>{}) << c.scene;
    EXPECT_GE(buttons, c.leastButtons) << c.scene;
    const SceneObject& root = At(c.root);
    // Without this, an object with no components would pass, as the loop below would have nothing
    // to check.
    ASSERT_FALSE(root.Components().empty()) << c.root;
    for (const auto& component : root.Components())
        EXPECT_EQ(UnsetFields(*component), std::vector<std::string>{})
            << c.scene << ": " << component->TypeName();
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedCareerSceneLoadTest,
                         ::testing::Values(SceneCase{"vehicleSelection", "/VehicleSelection", 5},
                                           SceneCase{"LevelSelection", "/LevelSelection", 14},
                                           SceneCase{"GameOver", "/GameOver", 4},
                                           SceneCase{"GamePlay", "/Career", 6}),
                         [](const ::testing::TestParamInfo<SceneCase>& param) {
                             // gtest wants these names unique and made of letters, digits and
                             // underscores, so a new scene's name must fit that too.
                             return std::string(param.param.scene);
                         });

TEST_F(ShippedCareerScenesTest, TheCareerScenesFollowTheLevelSceneInTheList) {
    ASSERT_TRUE(OpenShippedScene("MainMenu"));
    const auto gamePlay = engine_->Scenes().IndexOf("GamePlay");
    ASSERT_TRUE(gamePlay.has_value());
    for (const char* name : {"vehicleSelection", "LevelSelection", "GameOver"}) {
        const auto index = engine_->Scenes().IndexOf(name);
        ASSERT_TRUE(index.has_value()) << name;
        EXPECT_GT(*index, *gamePlay) << name;
    }
}

TEST_F(ShippedCareerScenesTest, TheGarageShowsTheLevelsTenCarsWithPricesRisingFromAFreeOne) {
    ASSERT_TRUE(OpenShippedScene("vehicleSelection"));
    const VehicleSelection* garage = At("/VehicleSelection").Get<VehicleSelection>();
    ASSERT_NE(garage, nullptr);
    ASSERT_EQ(garage->vehicleList.size(), 10u);
    ASSERT_EQ(garage->vehiclesPrice.size(), 10u);
    EXPECT_EQ(garage->vehiclesPrice[0], 0);
    for (std::size_t k = 1; k < 10; ++k)
        EXPECT_GT(garage->vehiclesPrice[k], garage->vehiclesPrice[k - 1]) << "vehicle " << k;
    // The names are kept as copies because opening the level scene further down replaces the
    // garage and its objects.
    std::vector<std::string> shown;
    for (const Ref<SceneObject>& display : garage->vehicleList) {
        ASSERT_TRUE(display);
        shown.push_back(display->name);
        ExpectModelPieces(*display, Service<ModelLibrary>());
    }
    // A set drops repeats, so a size below ten means that some car is shown twice.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 10u);
    // Nothing shows a car until the player browses, so the free one has to stand there already.
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(garage->vehicleList[k]->ActiveSelf(), k == 0) << shown[k];

    // The garage shows, in its order, the cars the level scene spawns for it.
    ASSERT_TRUE(OpenCareerLevel(0));
    const CarSpawner* spawner = At("/CarSpawner").Get<CarSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->careerVehicles.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        ASSERT_TRUE(spawner->careerVehicles[k]) << k;
        // Compared index by index: the same ten cars in another order would give the player a
        // different car from the one shown.
        EXPECT_EQ(spawner->careerVehicles[k]->name, shown[k]) << "vehicle " << k;
    }
}

TEST_F(ShippedCareerScenesTest, WinningEachLevelOnceAffordsTheNextCarWithinTwoLevels) {
    ASSERT_TRUE(OpenShippedScene("vehicleSelection"));
    // A copy, not a reference, because the next line replaces the scene that holds the list.
    const std::vector<int> prices = At("/VehicleSelection").Get<VehicleSelection>()->vehiclesPrice;
    ASSERT_TRUE(OpenCareerLevel(0));
    const std::vector<Mission>& rows = Level().missiondata;
    ASSERT_EQ(rows.size(), 10u);
    long long cash = 0;
    // Both the number of cars owned and the index of the next one to buy. It starts at 1 because
    // the car at index 0 is free.
    std::size_t owned = 1;
    int levelsSinceBuying = 0;
    // Also stops once every car is bought, since prices[owned] would then lie past the end of the
    // list.
    for (std::size_t level = 0; level < rows.size() && owned < prices.size(); ++level) {
        // A first level with 2 enemies pays 2 * 200 = 400. Each level is counted as won once, so
        // replays add nothing.
        cash += static_cast<long long>(rows[level].Enemy) * kPayPerCar;
        ++levelsSinceBuying;
        if (cash >= prices[owned]) {
            // Pays for the car at the old index and then moves on to the next one. At most one car
            // is bought per level, and the change is kept.
            cash -= prices[owned++];
            levelsSinceBuying = 0;
        }
        // One level without a purchase brings the count to 1 and passes; a second in a row brings
        // it to 2 and fails.
        EXPECT_LT(levelsSinceBuying, 2) << "no car bought by level " << level + 1;
    }
}

TEST_F(ShippedCareerScenesTest, TheMissionsRiseInEnemiesAndTheLargestFitsTheSpawnPoints) {
    ASSERT_TRUE(OpenCareerLevel(0));
    const GameManager& level = Level();
    const std::vector<Mission>& rows = level.missiondata;
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].Enemy, 2);
    // The loop below lets neighbouring rows be equal, so this is the check that demands a rise
    // over the whole list.
    EXPECT_GT(rows[9].Enemy, rows[0].Enemy);
    int largest = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) {
            EXPECT_GE(rows[k].Enemy, rows[k - 1].Enemy) << "level " << k + 1;
            EXPECT_LE(rows[k].matchtime, rows[k - 1].matchtime) << "level " << k + 1;
        }
        // The mission test compares for equality, and a level starts at 0 checkpoints: a goal
        // of 0 would hand the level over at its first destroyed enemy.
        EXPECT_GT(rows[k].chasepoint, 0) << "level " << k + 1;
        EXPECT_GT(rows[k].matchtime, 0.0f) << "level " << k + 1;
        largest = std::max(largest, rows[k].Enemy);
    }
    // Each enemy of the largest level needs a point of its own.
    ASSERT_GE(level.AISpawnPoints.size(), static_cast<std::size_t>(largest));
    // Holds addresses, so it finds one object listed twice, not two objects standing at the same
    // position.
    std::set<const SceneObject*> points;
    for (const Ref<SceneObject>& point : level.AISpawnPoints) {
        ASSERT_TRUE(point);
        points.insert(point.Get());
    }
    EXPECT_EQ(points.size(), level.AISpawnPoints.size()) << "two enemies on one spot";
    EXPECT_GE(level.enemyCarModels.size(), 2u);
}

TEST_F(ShippedCareerScenesTest, ALevelSpawnsItsRowsEnemiesAndTheGaragesCarWhoseWeaponFires) {
    ASSERT_TRUE(OpenCareerLevel(9));
    Run(0.5f);
    EXPECT_TRUE(At("/Career").ActiveInHierarchy());
    // Only the scene's roots are counted, so an enemy car parented under another object would be
    // missed here.
    int enemies = 0;
    for (SceneObject* root : GetScene().Roots())
        if (root->tag == "EnemyCars") ++enemies;
    EXPECT_EQ(enemies, Level().missiondata[9].Enemy);

    const SceneObject* car = Service<PlayerVehicle>().Current();
    ASSERT_NE(car, nullptr);
    // No car was chosen in the garage during this test, so the first of the list is expected.
    EXPECT_EQ(car->name, At("/CarSpawner").Get<CarSpawner>()->careerVehicles[0]->name);
    ASSERT_TRUE(Explosions::exp_ins);
    const Explosions& weapon = *Explosions::exp_ins;
    ASSERT_NE(weapon.FirePoint.Get(), nullptr);
    ASSERT_NE(weapon.gunBlaz.Get(), nullptr);
    const EffectEmitter* flash = weapon.gunBlaz->Get<EffectEmitter>();
    ASSERT_NE(flash, nullptr) << "child 2 of the weapon is not its muzzle flash";
    EXPECT_EQ(flash->kind, EffectEmitter::kMuzzleFlash);
    EXPECT_EQ(weapon.FirePoint->Get<EffectEmitter>(), nullptr) << "the muzzle is child 1";
    ASSERT_NE(weapon.Bullet.Get(), nullptr);
    ASSERT_NE(weapon.laserLineNew.Get(), nullptr);
    // The muzzle is the car's, so the shot leaves from wherever the car has driven.
    const SceneObject* holder = &weapon.Owner();
    while (holder && holder != car) holder = holder->Parent();
    // The walk up the parents ends at the car or at null, so null here means that the weapon hangs
    // outside the car.
    EXPECT_EQ(holder, car);
    EXPECT_FALSE(weapon.laserLineNew->Owner().ActiveSelf());

    const HealthPlayer* health = car->Get<HealthPlayer>();
    ASSERT_NE(health, nullptr);
    const auto before = health->CurrentHealth;
    // The line must be visible straight after the press and gone 0.2 seconds later. Repeating it
    // shows that it comes back for each shot, and gives the gun three chances to hurt its own car.
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(At("/Career/FireButton").Get<Button>()->Press());
        EXPECT_TRUE(weapon.laserLineNew->Owner().ActiveSelf());
        Run(0.2f);
        EXPECT_FALSE(weapon.laserLineNew->Owner().ActiveSelf());
    }
    EXPECT_EQ(health->CurrentHealth, before) << "the gun shoots its own car";
}

TEST_F(ShippedCareerScenesTest, DrivingIntoTheCapturePointPassesACheckpointAndMovesItOn) {
    ASSERT_TRUE(OpenCareerLevel(0));
    Run(0.2f);
    SceneObject& point = At("/Arena/CapturePoint");
    ASSERT_NE(point.Get<LevelCheckpoint>(), nullptr) << "the level marks the arena's point";
    const CHECKPOINT* mover = point.Get<CHECKPOINT>();
    ASSERT_NE(mover, nullptr);
    SceneObject* car = Service<PlayerVehicle>().Current();
    ASSERT_NE(car, nullptr);
    for (int pass = 1; pass <= 2; ++pass) {
        // The contact goes to every component on the point, because LevelCheckpoint and CHECKPOINT
        // both sit there.
        for (const auto& c : point.Components())
            LifecycleDriver::DeliverTrigger(*c, TriggerContact{car, car});
        Run(0.1f);
        // Exactly one per pass: a contact counted twice would give 2 on the first pass.
        EXPECT_EQ(CustomGameManager::Instance().checkPoints, pass);
        // spawncounter is read after the contact, so it has to name the place where the point now
        // stands, not the one it left.
        const SceneObject* place =
            mover->spawnpoint[static_cast<std::size_t>(mover->spawncounter)].Get();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(point.placement.Position(), place->placement.Position()) << "moved on";
    }
    EXPECT_FALSE(GameManager::instance->Ended()) << "level 1 asks for more checkpoints";

    // This state outlives the scene, so it is cleared before the same scene is opened again as a
    // battle.
    CustomGameManager::Instance().career = false;
    CustomGameManager::Instance().battleMode = "CaptureTheFlag";
    ASSERT_TRUE(OpenShippedScene("GamePlay"));
    Run(0.2f);
    EXPECT_EQ(At("/Arena/CapturePoint").Get<LevelCheckpoint>(), nullptr) << "a battle has none";
}

TEST_F(ShippedCareerScenesTest, FKeyLeftControlAndThePadsXFireOnlyInALevel) {
    InputState input;
    // The test keeps ownership and writes to the same object that the engine reads, standing in
    // for keyboard and pad.
    engine_->Services().Borrow(input);
    struct Case {
        const char* name;
        std::function<void()> press;
        // How many shots a single press must fire; 0 marks controls that must not fire the gun.
        int shots;
    };
    // Builds the press without doing it, so the table can hold it for later. k is captured by
    // value because it is gone once this lambda returns; input is shared by reference.
    const auto key = [&input](Key k) {
        return [&input, k] { input.pressed[static_cast<std::size_t>(k)] = true; };
    };
    const std::vector<Case> cases = {
        {"F", key(Key::F), 1},
        {"left Control", key(Key::LeftControl), 1},
        {"pad X", [&input] { input.pad.pressed[static_cast<std::size_t>(PadButton::X)] = true; },
         1},
        {"right Control", key(Key::RightControl), 0},
        {"Space", key(Key::Space), 0},
        {"pad A", [&input] { input.pad.pressed[static_cast<std::size_t>(PadButton::A)] = true; },
         0},
    };
    for (const Case& c : cases) {
        // The level is opened anew for each case, so Shots() counts this press alone.
        ASSERT_TRUE(OpenCareerLevel(0));
        Run(0.2f);
        ASSERT_TRUE(Explosions::exp_ins);
        c.press();
        engine_->Frame(1.0f / 60.0f);
        // The press is shown to a single frame. Input then starts afresh, so the frames of the Run
        // below do not take it for another press.
        input.BeginFrame();
        Run(0.1f);
        EXPECT_EQ(Explosions::exp_ins->Shots(), c.shots) << c.name;
    }
    CustomGameManager::Instance().career = false;
    ASSERT_TRUE(OpenShippedScene("GamePlay"));
    Run(0.2f);
    // The first call builds the press and the second pair of brackets performs it.
    key(Key::F)();
    engine_->Frame(1.0f / 60.0f);
    EXPECT_FALSE(At("/Career").ActiveInHierarchy());
    // Holds both when there is no GameManager and when there is one that is not shown; the pointer
    // is tested first for that reason.
    EXPECT_FALSE(GameManager::instance && GameManager::instance->IsShown()) << "no gun in a battle";
}

TEST_F(ShippedCareerScenesTest, TheFireButtonIsClearOfEveryControlSchemesControls) {
    ASSERT_TRUE(OpenCareerLevel(0));
    Run(0.1f);
    // The boxes are worked out for a screen of 1280 by 720, so the result speaks for that size
    // only.
    const UiLayout layout({1280.0f, 720.0f});
    const UiRect* fire = At("/Career/FireButton").Get<UiRect>();
    ASSERT_NE(fire, nullptr);
    const UiBox button = layout.BoxOf(*fire);
    // Boxes overlap when their ranges cross on both axes. The comparisons are strict, so boxes
    // that merely touch do not count: for 0 to 10 and 10 to 20, 10 < 10 is false.
    const auto overlaps = [](const UiBox& a, const UiBox& b) {
        return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
               a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
    };
    const UiBox screen = layout.Screen();
    // Two opposite corners inside the screen mean that the whole rectangle is inside.
    EXPECT_TRUE(screen.Contains(button.min) && screen.Contains(button.min + button.size));
    const PlayerControls* controls = At("/Controls").Get<PlayerControls>();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->schemes.size(), static_cast<std::size_t>(PlayerControls::kSchemeCount));
    // Every control a scheme can show: its own widgets and the pedals that go with it.
    std::vector<const SceneObject*> holders;
    for (const auto& scheme : controls->schemes) holders.push_back(scheme.Get());
    holders.push_back(controls->pedals.Get());
    int checked = 0;
    for (const SceneObject* holder : holders) {
        ASSERT_NE(holder, nullptr);
        std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
            // The holder's own box is left out; only the widgets beneath it have to stay clear of
            // the button.
            if (const UiRect* rect = o.Get<UiRect>(); rect && &o != holder) {
                ++checked;
                EXPECT_FALSE(overlaps(button, layout.BoxOf(*rect))) << o.Path();
            }
            for (const SceneObject* child : o.Children()) visit(*child);
        };
        visit(*holder);
    }
    // Guards against passing with nothing compared, as would happen if the holders were empty.
    EXPECT_GE(checked, 6);
}

// FIRE sits among the round touch controls: a square fill under it would show its corners.
TEST_F(ShippedCareerScenesTest, TheFireButtonIsDrawnRoundLikeTheTouchControls) {
    ASSERT_TRUE(OpenCareerLevel(0));
    Run(0.1f);
    const SceneObject& fire = At("/Career/FireButton");
    const RoundImage* disc = fire.Get<RoundImage>();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(fire.Get<FillImage>(), nullptr) << "a square drawn under the disc";
    EXPECT_GT(disc->color.a, 0.5f) << "seen against the arena";
}

TEST_F(ShippedCareerScenesTest, DrivingOverTheWeaponPickupSoundsThePickupClip) {
    ASSERT_TRUE(OpenCareerLevel(0));
    Run(0.1f);
    SceneObject* car = Service<PlayerVehicle>().Current();
    ASSERT_NE(car, nullptr);
    SceneObject& pickup = At("/Career/WeaponPickup");
    // Given to each component, so the test need not know which of them reacts to the car.
    for (const auto& c : pickup.Components())
        LifecycleDriver::DeliverTrigger(*c, TriggerContact{car, car});
    Run(0.1f);
    const SoundSource* sound = At("/Career/WeaponPickup/Sound").Get<SoundSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->LastClip(), "pickup");
}

TEST_F(ShippedCareerScenesTest, AfterTheFirstKillTheResultsButtonLeadsToTheResultScene) {
    ASSERT_TRUE(OpenCareerLevel(0));
    Run(0.2f);
    SceneObject& results = At("/Career/ResultButton");
    EXPECT_FALSE(results.ActiveSelf()) << "nothing to report yet";
    SceneObject* enemy = GetScene().FindWithTag("EnemyCars");
    ASSERT_NE(enemy, nullptr);
    // The damage goes straight to the car's health, so the test depends on neither aim nor the
    // gun's strength.
    enemy->Get<HealthPlayer>()->ApplyDamagPlayer(10000.0f, "MyMonster");
    Run(0.1f);
    // Has to hold before the press, as the button was inactive until the kill.
    ASSERT_TRUE(results.ActiveSelf());
    ASSERT_TRUE(results.Get<Button>()->Press());
    Run(0.1f);
    EXPECT_EQ(GetScene().Name(), "GameOver");
    // GameOver is here a key in the saved store, separate from the scene of the same name checked
    // above.
    EXPECT_EQ(Service<SavedStore>().GetText("GameOver"), "LevelComplete");
}

TEST_F(ShippedCareerScenesTest, TheResultsButtonMakesWayForAnOutcomeDialog) {
    ASSERT_TRUE(OpenCareerLevel(0));
    Run(0.2f);
    SceneObject* car = Service<PlayerVehicle>().Current();
    ASSERT_NE(car, nullptr);
    car->Get<HealthPlayer>()->ApplyDamagPlayer(10000.0f, "AI");
    Run(0.1f);
    EXPECT_TRUE(At("/Career/ResultButton").ActiveSelf()) << "a lost level can be reported";
    // The dialog follows the loss with a delay. About 0.1 seconds after it the results button is
    // still up; by 1.3 seconds the dialog must have taken its place.
    Run(1.2f);
    EXPECT_TRUE(At("/Career/LevelFailed").ActiveSelf());
    EXPECT_FALSE(At("/Career/ResultButton").ActiveSelf());
}

TEST_F(ShippedCareerScenesTest, ABattleLeavesTheCareerRootHidden) {
    // The career flag is not set here, and that is what makes GamePlay a battle.
    CustomGameManager::Instance().battleMode = "DeathMatch";
    ASSERT_TRUE(OpenShippedScene("GamePlay"));
    Run(0.5f);
    EXPECT_FALSE(At("/Career").ActiveInHierarchy());
    EXPECT_TRUE(At("/DeathMatch").ActiveInHierarchy());
}

TEST_F(ShippedCareerScenesTest, LevelSelectionHasTenLockedLevelButtonsInLevelOrder) {
    ASSERT_TRUE(OpenShippedScene("LevelSelection"));
    const LevelSelection* selection = At("/LevelSelection").Get<LevelSelection>();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->levelsHolder.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const SceneObject* level = selection->levelsHolder[static_cast<std::size_t>(k)].Get();
        ASSERT_NE(level, nullptr) << k;
        const Button* button = level->Get<Button>();
        ASSERT_NE(button, nullptr) << level->Path();
        EXPECT_EQ(button->operation, "LoadLevel") << level->Path();
        // The value is the level counted from zero, the same number as its place in levelsHolder,
        // so reordering the list means changing the buttons too.
        EXPECT_EQ(button->intValue, k) << level->Path();
        EXPECT_NE(level->Get<bubbleEffect>(), nullptr) << level->Path();
        // The lock mark is found by position, so it must stay the first child of its button.
        ASSERT_NE(level->Child(0), nullptr) << level->Path() << " has no lock mark";
    }
    // A fresh career opens the first level only, and pulses it.
    Run(0.5f);
    const SceneObject& first = *selection->levelsHolder[0];
    const SceneObject& second = *selection->levelsHolder[1];
    EXPECT_TRUE(first.Get<Button>()->interactable);
    // An active lock mark means a locked level, so it must be the opposite of interactable on both
    // buttons.
    EXPECT_FALSE(first.Child(0)->ActiveSelf());
    EXPECT_TRUE(first.Get<bubbleEffect>()->IsPulsing());
    EXPECT_FALSE(second.Get<Button>()->interactable);
    EXPECT_TRUE(second.Child(0)->ActiveSelf());
}

TEST_F(ShippedCareerScenesTest, TheCareerCardOpensTheArenaPageWhoseThemesLeadToTheGarage) {
    ASSERT_TRUE(OpenShippedScene("MainMenu"));
    Button* card = At("/ModeSelection/CareerButton").Get<Button>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(At("/ArenaThemes").ActiveSelf());
    ASSERT_TRUE(card->Press());
    EXPECT_TRUE(At("/ArenaThemes").ActiveInHierarchy());
    // The button's name and the saved value differ: the snow theme is stored as "Frozen" under
    // Mode.
    ASSERT_TRUE(At("/ArenaThemes/SnowButton").Get<Button>()->Press());
    EXPECT_EQ(Service<SavedStore>().GetText("Mode"), "Frozen");
    // Read before the engine runs again, because the change of scene then takes this page away.
    EXPECT_TRUE(At("/ArenaThemes/Loading").ActiveSelf());
    Run(0.5f);
    ASSERT_NE(engine_->ActiveScene(), nullptr);
    EXPECT_EQ(engine_->ActiveScene()->Name(), "vehicleSelection");
}

}  // namespace
}  // namespace wf::test
