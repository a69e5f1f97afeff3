/*
 * Drives the vehicle showroom of the menu scene: which vehicle stands on the display spot, what it
 * costs, and when it can be bought or taken into a match. Tests that need a save fill the store
 * before opening the scene, because the showroom picks its first vehicle from PlayerCar as it
 * opens. They then step and buy through MonsterSelection and compare the store, the texts and the
 * scene objects. A vehicle's name is also its ownership key, in the same store as TotalEarning and
 * PlayerCar, and the last suite checks that content which cannot work with this is refused at
 * load.
 */
#include "battle/MonsterSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>

#include "battle/NotEnoughCashDialog.h"
#include "platform/store/MemoryStore.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"
#include "tests/battle/MenuFixture.h"

namespace wf::test {
namespace {

/// A save shared with another run of the game, which adds `deposit` to the cash just after
/// this game has read it.
class SharedSave : public MemoryStore {
  public:
    // Added once, at the next read of the cash, then back to 0. It is mutable because Find is
    // const and has to clear it.
    mutable int deposit = 0;

  protected:
    // Returns the value from before the deposit, so the caller goes on with a total that is
    // already out of date. With 2000 saved and a deposit of 300, the caller gets 2000 while the
    // store holds 2300.
    std::optional<SavedValue> Find(const std::string& key) const override {
        std::optional<SavedValue> now = MemoryStore::Find(key);
        if (key == keys::kTotalEarning && deposit != 0) {
            const int before = now ? std::get<int>(*now) : 0;
            // std::exchange zeroes `deposit` while the argument is worked out, before Store runs,
            // so the same deposit cannot be added twice.
            const_cast<SharedSave*>(this)->Store(key, before + std::exchange(deposit, 0));
        }
        return now;
    }
};

/// The showroom of the menu scene with three vehicles: "Tusker" free, "Brute" at 500 and
/// "Titan" at 2000, hidden away from the display spot until shown.
class MonsterSelectionTest : public MenuFixture {
  public:
    // Public, like Scene, because the content cases at the end build their vehicles outside the
    // class. The vehicle starts hidden at y -50, so finding it on the spot proves that the
    // showroom moved it there.
    static json Vehicle(const char* name, int price, float health) {
        return {{"name", name},
                {"active", false},
                {"position", {0, -50, 0}},
                {"components",
                 {{{"type", "MonsterSpecification"},
                   {"health", health},
                   {"damagePower", 15.0},
                   {"speed", 300.0},
                   {"price", price}}}}};
    }
    // Builds the whole menu scene around `vehicles`. The showroom refers to each one by a path
    // made from its name, such as "/Cars/Brute", so two vehicles of one name yield the same path
    // twice. Entries in `showroomValues` replace the showroom's own, which is how a case spoils a
    // single setting.
    static json Scene(const json& vehicles, const json& showroomValues = json::object()) {
        json paths = json::array();
        for (const json& v : vehicles) paths.push_back("/Cars/" + v["name"].get<std::string>());
        json showroom = {{"type", "MonsterSelection"}, {"monsters", paths},
                         {"spawnPoint", "/Spot"},      {"healthBar", "Health"},
                         {"damagePowerBar", "Damage"}, {"speedBar", "Speed"},
                         {"buyButton", "Buy"},         {"notEnoughCashDialog", "Dialog"},
                         {"monsterPrice", "Price"},    {"playButton", "Play"},
                         {"myEarningText", "Earning"}};
        showroom.update(showroomValues);
        // Play names its operation as content does, so pressing it goes through the button's
        // `interactable` state, while a direct call of LoadDeathMatch passes it by.
        json play = {{"name", "Play"},
                     {"components",
                      {{{"type", "Button"},
                        {"target", "/Showroom"},
                        {"component", "MonsterSelection"},
                        {"operation", "LoadDeathMatch"}}}}};
        json dialog = {{"name", "Dialog"},
                       {"active", false},
                       {"components", {{{"type", "NotEnoughCashDialog"}, {"earningText", "Text"}}}},
                       {"children", {Text("Text")}}};
        // The bars start at zero width, so a width seen later was set by the showroom.
        json children = {{{"name", "Health"}, {"scale", {0, 1, 1}}},
                         {{"name", "Damage"}, {"scale", {0, 1, 1}}},
                         {{"name", "Speed"}, {"scale", {0, 1, 1}}},
                         {{"name", "Buy"}},
                         dialog,
                         Text("Price"),
                         play,
                         Text("Earning")};
        return {{"objects",
                 {{{"name", "Cars"}, {"children", vehicles}},
                  {{"name", "Spot"}, {"position", {5, 0, 3}}, {"rotation", {0, 90, 0}}},
                  {{"name", "Showroom"}, {"components", {showroom}}, {"children", children}},
                  {{"name", "MainPanel"}, {"active", false}},
                  {{"name", "Modes"}, {"active", false}},
                  Settings()}}};
    }
    static json Vehicles() {
        return {Vehicle("Tusker", 0, 150.0f), Vehicle("Brute", 500, 75.0f),
                Vehicle("Titan", 2000, 300.0f)};
    }

  protected:
    // The save must be filled before this call. One frame runs after the load, so tests look at
    // the showroom once its first frame is over.
    void OpenShowroom() {
        Open(Scene(Vehicles()));
        RunFrames(1);
    }

    MonsterSelection& Showroom() { return *At("/Showroom").Get<MonsterSelection>(); }
    NotEnoughCashDialog& Dialog() { return *At("/Showroom/Dialog").Get<NotEnoughCashDialog>(); }
    int Cash() { return Store().GetInt("TotalEarning", 0); }
    std::string Price() { return TextAt("/Showroom/Price"); }
    bool Playable() { return At("/Showroom/Play").Get<Button>()->interactable; }
    bool BuyShown() { return At("/Showroom/Buy").ActiveSelf(); }
    /// The vehicles standing on the display spot, as their names joined.
    std::string OnShow() {
        // Vehicles that are both active come out as "Tusker+Brute", so comparing with a single
        // name also proves that the previous one was put away. Each active vehicle must have the
        // spot's position and rotation too; equal unit quaternions have a dot product of 1.
        std::string shown;
        for (SceneObject* car : At("/Cars").Children()) {
            if (!car->ActiveSelf()) continue;
            EXPECT_NEAR(glm::distance(car->placement.Position(), Vec3(5, 0, 3)), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(car->placement.Rotation(), At("/Spot").placement.Rotation()), 1.0f,
                        1e-4f);
            shown += (shown.empty() ? "" : "+") + car->name;
        }
        return shown;
    }
    /// Goes to vehicle `index` with Next from the first.
    void ShowVehicle(int index) {
        // Counts from the vehicle on show, so `index` is right only when the showroom opened on
        // the first one.
        for (int i = 0; i < index; ++i) Showroom().Next();
    }
};

TEST_F(MonsterSelectionTest, AFreshSaveShowsTheFirstVehicleOwnedWithoutAKey) {
    OpenShowroom();
    EXPECT_EQ(OnShow(), "Tusker");
    EXPECT_EQ(Price(), "OWNED");
    EXPECT_TRUE(Playable());
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(TextAt("/Showroom/Earning"), "0");
    EXPECT_FALSE(Store().Has("Tusker")) << "a free vehicle needs no key";
    // Gives the bars time to fill. Tusker's 15 damage comes to 0.5 and its speed of 300 to 1.2, so
    // full bars stand for 30 and 250.
    RunFrames(15);
    EXPECT_FLOAT_EQ(At("/Showroom/Health").placement.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(At("/Showroom/Damage").placement.localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(At("/Showroom/Speed").placement.localScale.x, 1.2f) << "not clamped at 1";
}

struct SavedCarCase {
    int saved;
    const char* shown;
    bool stale;
};

void PrintTo(const SavedCarCase& c, std::ostream* os) {
    *os << "PlayerCar " << c.saved;
}

class SavedCarTest : public MonsterSelectionTest,
                     public ::testing::WithParamInterface<SavedCarCase> {};

TEST_P(SavedCarTest, TheShowroomOpensOnTheSavedVehicleOrTheFirstWhenTheSaveIsStale) {
    Store().SetInt("PlayerCar", GetParam().saved);
    OpenShowroom();
    EXPECT_EQ(OnShow(), GetParam().shown);
    EXPECT_EQ(Showroom().currentPlayerCar, GetParam().stale ? 0 : GetParam().saved);
    EXPECT_EQ(Logged("is not in the showroom"), GetParam().stale);
}

// With three vehicles, index 2 is the last valid one and 3 the first past the end. INT_MAX would
// overflow a check that adds 1 to the index before comparing. The test names use the case's
// position, since "-1" is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(PlayerCar, SavedCarTest,
                         ::testing::Values(SavedCarCase{2, "Titan", false},
                                           SavedCarCase{3, "Tusker", true},
                                           SavedCarCase{-1, "Tusker", true},
                                           SavedCarCase{INT_MAX, "Tusker", true}),
                         [](const auto& p) { return "Saved" + std::to_string(p.index); });

TEST_F(MonsterSelectionTest, NextAndLastStepOneVehicleAndStopAtTheEnds) {
    OpenShowroom();
    // Last on the first vehicle must neither wrap round to Titan nor leave the list.
    Showroom().Last();
    EXPECT_EQ(OnShow(), "Tusker");
    Showroom().Next();
    EXPECT_EQ(OnShow(), "Brute");
    EXPECT_EQ(Price(), "$500");
    EXPECT_FALSE(Playable());
    EXPECT_TRUE(BuyShown());
    // The first of these two steps reaches Titan and the second has nowhere to go, so the index
    // stays at 2.
    Showroom().Next();
    Showroom().Next();
    EXPECT_EQ(OnShow(), "Titan");
    EXPECT_EQ(Showroom().currentPlayerCar, 2);
    Showroom().Last();
    EXPECT_EQ(OnShow(), "Brute");
    EXPECT_EQ(At("/Cars/Titan").placement.Position(), Vec3(5, 0, 3))
        << "a vehicle put away waits on the display spot";
}

struct BuyCase {
    const char* name;
    int cash;
    bool buys;
    int cashAfter;
};

void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class BuyTest : public MonsterSelectionTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, CashThatCoversThePriceBuysAndAnythingLessOpensTheDialog) {
    Store().SetInt("TotalEarning", GetParam().cash);
    OpenShowroom();
    ShowVehicle(1);
    // One call has to settle the cash, the key, the price, both buttons and the dialog together. A
    // refused purchase must leave the cash and the ownership key untouched.
    Showroom().BuyCar();
    EXPECT_EQ(Cash(), GetParam().cashAfter);
    EXPECT_EQ(TextAt("/Showroom/Earning"), std::to_string(GetParam().cashAfter));
    EXPECT_EQ(At("/Showroom/Dialog").ActiveSelf(), !GetParam().buys);
    EXPECT_EQ(Store().Has("Brute"), GetParam().buys);
    EXPECT_EQ(Price(), GetParam().buys ? "OWNED" : "$500");
    EXPECT_EQ(Playable(), GetParam().buys);
    EXPECT_EQ(BuyShown(), !GetParam().buys);
    EXPECT_EQ(Store().GetInt("Brute"), GetParam().buys ? keys::kBattleVehicleOwned : 0);
}

// Exact and OneShort stand on either side of Brute's price of 500: equal cash buys and leaves 0,
// while 499 is refused and kept.
INSTANTIATE_TEST_SUITE_P(Cash, BuyTest,
                         ::testing::Values(BuyCase{"Exact", 500, true, 0},
                                           BuyCase{"OneShort", 499, false, 499},
                                           BuyCase{"Plenty", 2600, true, 2100},
                                           BuyCase{"Nothing", 0, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MonsterSelectionTest, TheDialogsOfferAddsAThousandAndTheNextBuyUsesTheNewTotal) {
    Store().SetInt("TotalEarning", 1200);
    OpenShowroom();
    ShowVehicle(2);
    // 1200 does not cover Titan's 2000, so this call only opens the dialog. The offer makes it
    // 2200, and the second BuyCar leaves 200.
    Showroom().BuyCar();
    ASSERT_TRUE(At("/Showroom/Dialog").ActiveSelf());
    ASSERT_TRUE(Dialog().Call("WatchVideoAd"));
    EXPECT_EQ(Cash(), 2200);
    EXPECT_EQ(TextAt("/Showroom/Dialog/Text"), "2200");
    EXPECT_FALSE(At("/Showroom/Dialog").ActiveSelf());

    Showroom().BuyCar();
    EXPECT_EQ(Cash(), 200);
    EXPECT_EQ(Price(), "OWNED");
}

TEST_F(MonsterSelectionTest, TheOfferNeverWrapsTheCash) {
    // Only 10 below the largest int, so adding the full thousand would overflow; the total must
    // stop at INT_MAX. The offer is called directly, without a failed purchase first.
    Store().SetInt("TotalEarning", INT_MAX - 10);
    OpenShowroom();
    Dialog().OnWatchVideoAd();
    EXPECT_EQ(Cash(), INT_MAX);
    EXPECT_EQ(TextAt("/Showroom/Dialog/Text"), std::to_string(INT_MAX));
}

TEST_F(MonsterSelectionTest, APurchaseKeepsCashThatAnotherGameOnTheSaveAddedMeanwhile) {
    // Installed before the scene opens, so that the showroom works on this store from its first
    // read.
    auto& save = engine_->Services().Install<SavedStore>(std::make_unique<SharedSave>());
    save.SetInt("TotalEarning", 2000);
    OpenShowroom();
    ShowVehicle(1);
    // Set only now, since any earlier read of the cash, such as the one for the earnings text,
    // would use the deposit up before the purchase.
    static_cast<SharedSave&>(save).deposit = 300;
    // Writing back 2000 - 500 = 1500 would lose the other game's 300. The price has to come off
    // the total in the store at that moment: 2300 - 500 = 1800.
    Showroom().BuyCar();
    EXPECT_EQ(Cash(), 1800) << "2000 read, 300 added by the other game, 500 spent";
    EXPECT_EQ(Price(), "OWNED");
}

TEST_F(MonsterSelectionTest, ABoughtVehicleStaysOwnedAfterTheMenuSceneIsLoadedAgain) {
    Store().SetInt("TotalEarning", 2000);
    OpenShowroom();
    ShowVehicle(2);
    Showroom().BuyCar();
    // Leaving for the match is what saves Titan as PlayerCar, and it replaces the menu scene, so
    // the second OpenShowroom has only the store to go by.
    Showroom().LoadDeathMatch();
    RunFrames(1);
    ASSERT_EQ(SceneName(), "GamePlay");

    OpenShowroom();
    EXPECT_EQ(OnShow(), "Titan") << "the saved PlayerCar comes back";
    EXPECT_EQ(Price(), "OWNED");
    EXPECT_TRUE(Playable());
    // One step back from Titan is Brute, which was never bought and must still show its price.
    Showroom().Last();
    EXPECT_EQ(Price(), "$500") << "only what was bought is owned";
}

TEST_F(MonsterSelectionTest, AnOwnershipKeyHoldingOneLeavesTheVehicleLocked) {
    // The key exists but does not hold kBattleVehicleOwned. Ownership therefore depends on the
    // value, and testing for the key alone would unlock the vehicle.
    Store().SetInt("Brute", 1);
    Store().SetInt("PlayerCar", 1);
    OpenShowroom();
    EXPECT_EQ(Price(), "$500");
    EXPECT_FALSE(Playable());
}

TEST_F(MonsterSelectionTest, ALockedVehicleCannotBeTakenIntoAMatch) {
    Store().SetInt("PlayerCar", 1);
    // A known value to compare with at the end: had the locked Brute been taken, the index would
    // be 1.
    CustomGameManager::Instance().playerCarIndex = 0;
    OpenShowroom();
    // Both ways in are tried, because the disabled button covers only the press. LoadDeathMatch
    // has to refuse by itself when called directly.
    EXPECT_FALSE(At("/Showroom/Play").Get<Button>()->Press());
    Showroom().LoadDeathMatch();
    // A started match replaces the scene within one frame, as the Play test shows, so two frames
    // are enough to see that none began.
    RunFrames(2);
    EXPECT_EQ(SceneName(), "Fixture");
    EXPECT_EQ(CustomGameManager::Instance().playerCarIndex, 0);
}

TEST_F(MonsterSelectionTest, PlaySavesTheVehicleAndLoadsTheMatchBehindTheCover) {
    OpenShowroom();
    CustomGameManager::Instance().career = true;  // a career level was played before
    // Passing the locked Brute and coming back shows that Play is enabled again for an owned
    // vehicle.
    ShowVehicle(1);
    Showroom().Last();
    ASSERT_TRUE(At("/Showroom/Play").Get<Button>()->Press());
    EXPECT_EQ(Store().GetInt("PlayerCar"), 0);
    EXPECT_EQ(CustomGameManager::Instance().playerCarIndex, 0);
    EXPECT_FALSE(CustomGameManager::Instance().career) << "the match is a battle";
    // The cover is up before any frame has run, and the match scene takes over in the frame after
    // it.
    EXPECT_TRUE(engine_->CoverShown());
    RunFrames(1);
    EXPECT_EQ(SceneName(), "GamePlay");
}

TEST_F(MonsterSelectionTest, BackReturnsToTheModeMenuBehindTheLoadingCover) {
    OpenShowroom();
    Showroom().Back();
    EXPECT_TRUE(At("/Settings/Cover").ActiveSelf());
    RunFrames(68);  // past the cover's 1.1 s
    EXPECT_FALSE(At("/Showroom").ActiveSelf());
    EXPECT_TRUE(At("/Modes").ActiveSelf());

    // The showroom is shown again without loading the scene, and must still have exactly one
    // vehicle on the spot.
    At("/Showroom").SetActive(true);
    EXPECT_EQ(OnShow(), "Tusker") << "the showroom is made once per load of the menu scene";
}

struct BadShowroom {
    const char* name;
    nlohmann::json vehicles;
    nlohmann::json values;
    const char* message;
};

void PrintTo(const BadShowroom& c, std::ostream* os) {
    *os << c.name;
}

class MonsterSelectionContentTest : public MonsterSelectionTest,
                                    public ::testing::WithParamInterface<BadShowroom> {};

// The load itself must fail, with a message that names the cause, so none of this content gets as
// far as a purchase.
TEST_P(MonsterSelectionContentTest, ContentThatWouldBreakBuyingStopsTheLoad) {
    std::string error;
    EXPECT_FALSE(
        engine_->OpenDocument("Fixture", Scene(GetParam().vehicles, GetParam().values), &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// SameName would let one purchase unlock two vehicles, since both share the key "Brute". CashKey
// would write the ownership mark over the player's cash, and NegativePrice would pay the buyer.
// EmptyBar sets the value that the speed is divided by to 0.
INSTANTIATE_TEST_SUITE_P(
    Showroom, MonsterSelectionContentTest,
    ::testing::Values(
        BadShowroom{"NoVehicle", nlohmann::json::array(), nlohmann::json::object(), "no vehicle"},
        BadShowroom{"SameName",
                    {MonsterSelectionTest::Vehicle("Brute", 0, 1),
                     {{"name", "Brute"}, {"components", {{{"type", "MonsterSpecification"}}}}}},
                    nlohmann::json::object(),
                    "taken by another vehicle"},
        BadShowroom{"CashKey",
                    {MonsterSelectionTest::Vehicle("TotalEarning", 10, 1)},
                    nlohmann::json::object(),
                    "saved key"},
        BadShowroom{"VehicleWithoutStats",
                    {{{"name", "Bare"}}},
                    nlohmann::json::object(),
                    "carries no MonsterSpecification"},
        BadShowroom{"NegativePrice",
                    {MonsterSelectionTest::Vehicle("Odd", -5, 1)},
                    nlohmann::json::object(),
                    "must not be negative"},
        BadShowroom{"EmptyBar",
                    {MonsterSelectionTest::Vehicle("Brute", 0, 1)},
                    {{"maxSpeed", 0.0}},
                    "greater than 0"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace wf::test
