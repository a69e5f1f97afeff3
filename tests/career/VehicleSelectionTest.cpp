/*
 * Opens a garage scene and checks browsing, buying, the lock display and the ways out of it.
 * Vehicles are counted from 0 in code while their ownership keys count from 1, so vehicle 4 is
 * saved as "Vehicle5". The vehicle on show is kept in the static
 * VehicleSelection::activeObjectIdx, which outlives a scene, so tests that reopen the garage
 * either rely on it or reset it. After a change the lock takes two frames to show: one to work it
 * out, the next to display it.
 */
#include <gtest/gtest.h>

#include <array>

#include "career/VehicleSelection.h"
#include "platform/audio/SoundSource.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/ScreenSettings.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"
#include "tests/career/CareerMenuFixture.h"
#include "tests/support/TempDir.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Indexed by vehicle number. No two prices are equal, so a price text taken from the wrong index
// is noticed.
constexpr std::array<int, 10> kPrices{0, 500, 900, 1500, 2000, 2600, 3100, 4000, 5200, 9000};

class VehicleSelectionTest : public CareerMenuFixture {
  protected:
    // Prices and vehicle count are separate arguments so that a test can make them disagree.
    static json GarageScene(const std::vector<int>& prices, int vehicles) {
        json list = json::array();
        json displays = json::array();
        // Only V0 starts visible, and the vehicles stand 100 apart, so a move to the spawn point
        // at (5, 1, -3) can be told from a vehicle left where it was.
        for (int k = 0; k < vehicles; ++k) {
            list.push_back("Vehicles/V" + std::to_string(k));
            displays.push_back({{"name", "V" + std::to_string(k)},
                                {"active", k == 0},
                                {"position", {100.0 * k, 0, 0}}});
        }
        return {{"objects",
                 {{{"name", "Garage"},
                   {"components",
                    {{{"type", "VehicleSelection"},
                      {"totalEarningTxt", "Cash"},
                      {"vehiclePrice", "Price"},
                      {"playButton", "Play"},
                      {"Lock", "Lock"},
                      {"BuyButton", "Buy"},
                      {"LoadingPanel", "Loading"},
                      {"insuficientCash", "Message"},
                      {"SPAWNPOINT", "Spawn"},
                      {"vehicleList", list},
                      {"vehiclesPrice", prices},
                      {"SoundSource", "Sounds"},
                      {"MUSIC", "Music"}}}},
                   {"children",
                    {Text("Cash"),
                     Text("Price"),
                     Object("Play"),
                     Object("Lock"),
                     Object("Buy"),
                     Object("Loading", false),
                     {{"name", "Message"},
                      {"active", false},
                      {"children", {{{"name", "Part"}, {"scale", {2, 1, 1}}}}}},
                     {{"name", "Spawn"}, {"position", {5, 1, -3}}},
                     {{"name", "Vehicles"}, {"children", displays}},
                     {{"name", "Sounds"}, {"components", {{{"type", "SoundSource"}}}}},
                     {{"name", "Music"}, {"components", {{{"type", "SoundSource"}}}}}}}}}}};
    }
    // Includes the first frame, so the lock has been worked out but needs one more frame before
    // ShowsPlayable can be trusted to match it.
    void OpenGarage() {
        Open(GarageScene({kPrices.begin(), kPrices.end()}, 10));
        Frame();
    }
    void Frame() { engine_->Frame(1.0f / 60.0f); }
    VehicleSelection& Garage() { return *At("/Garage").Get<VehicleSelection>(); }
    bool Shown(const std::string& child) { return At("/Garage/" + child).ActiveSelf(); }
    /// True when the garage shows Play and hides the lock and Buy; false for the reverse.
    bool ShowsPlayable() {
        // Play is the opposite of the lock, and Buy goes with the lock. A mixed state fails here
        // whatever the caller expects.
        EXPECT_NE(Shown("Play"), Shown("Lock"));
        EXPECT_EQ(Shown("Lock"), Shown("Buy"));
        return Shown("Play");
    }
    // Steps forward k times from the vehicle now on show, not from vehicle 0, then runs the two
    // frames the lock display needs. Browse(0) only runs the frames.
    void Browse(int k) {
        for (int i = 0; i < k; ++i) Garage().NextVehicle();
        Frame();
        Frame();
    }
    // Reads the store and not the text on screen, so it shows what was really spent.
    int Cash() { return Store().GetInt("TotalEarning"); }
};

TEST_F(VehicleSelectionTest, FreshStoreOwnsVehicleZeroAloneAndTheLockFollowsTheVehicleOnShow) {
    OpenGarage();
    EXPECT_EQ(Store().GetInt("Vehicle1"), 1) << "given on every visit, never bought";
    Frame();
    EXPECT_TRUE(ShowsPlayable());
    EXPECT_EQ(TextAt("/Garage/Cash"), "$ 0");
    for (int k = 1; k < 10; ++k) {
        // One step per pass is enough, because each pass carries on from the vehicle before.
        Browse(1);
        EXPECT_FALSE(ShowsPlayable()) << "vehicle " << k;
        EXPECT_EQ(TextAt("/Garage/Price"), "$" + std::to_string(kPrices[k]));
        EXPECT_TRUE(At("/Garage/Vehicles/V" + std::to_string(k)).ActiveSelf());
        EXPECT_FALSE(At("/Garage/Vehicles/V" + std::to_string(k - 1)).ActiveSelf());
    }
}

TEST_F(VehicleSelectionTest, OnlyAKeyHoldingOneOwnsAVehicle) {
    struct Case {
        int saved;
        bool owned;
    };
    // Ownership means exactly 1. Other non-zero values, such as 2 or -1, do not count.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{-1, false}, Case{0, false}}) {
        Store().SetInt("Vehicle5", c.saved);
        OpenGarage();
        Browse(4);
        EXPECT_EQ(ShowsPlayable(), c.owned) << "\"Vehicle5\" = " << c.saved;
        EXPECT_EQ(VehicleSelection::Owned(Store(), 4), c.owned);
    }
    // The key is set to 1 so that the refusal below has to come from the index range and not from
    // a missing key.
    Store().SetInt("Vehicle11", 1);
    EXPECT_FALSE(VehicleSelection::Owned(Store(), 10)) << "there is no eleventh vehicle";
    EXPECT_FALSE(VehicleSelection::Owned(Store(), -1));
}

TEST_F(VehicleSelectionTest, PurchaseTakesTheExactPriceAndAnythingLessBuysNothing) {
    struct Case {
        int vehicle;
        int cash;
        bool alreadyOwned;
        bool bought;
        int cashAfter;
    };
    // Price 1500 with 1500 in cash leaves 0, while 1499 buys nothing. An owned vehicle and vehicle
    // 0 cost nothing and still bring up the message. The last row starts from the largest int and
    // must end at 2147483147 without overflowing.
    const Case cases[] = {
        {3, 1500, false, true, 0},
        {3, 1499, false, false, 1499},
        {3, 4000, false, true, 2500},
        {9, 9000, false, true, 0},
        {3, 4000, true, false, 4000},
        {0, 4000, false, false, 4000},
        {1, 2147483647, false, true, 2147483647 - 500},
    };
    for (const Case& c : cases) {
        engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
        // Otherwise the garage would reopen on the previous case's vehicle and Browse would step
        // on from there.
        VehicleSelection::activeObjectIdx = 0;
        Store().SetInt("TotalEarning", c.cash);
        if (c.alreadyOwned) Store().SetInt(keys::CareerVehicle(c.vehicle), 1);
        OpenGarage();
        Browse(c.vehicle);
        Garage().ShowDialogs();
        const std::string where =
            "vehicle " + std::to_string(c.vehicle) + " with " + std::to_string(c.cash);
        EXPECT_EQ(Cash(), c.cashAfter) << where;
        EXPECT_EQ(Shown("Message"), !c.bought) << where;
        // Vehicle 0 is given on every visit, so it is owned although its row says neither bought
        // nor already owned.
        if (c.vehicle == 0) continue;
        EXPECT_EQ(Store().GetInt("Vehicle" + std::to_string(c.vehicle + 1)),
                  c.bought || c.alreadyOwned)
            << where;
        // The frame after the purchase settles the lock; the one after shows it.
        Frame();
        Frame();
        EXPECT_EQ(ShowsPlayable(), c.bought || c.alreadyOwned) << where;
    }
}

TEST_F(VehicleSelectionTest, PlayOnALockedVehicleTriesToBuyItAndOnAnOwnedOneLeavesForLevels) {
    Store().SetInt("TotalEarning", 100);
    // A value no career action here would produce, so any write to the battle vehicle shows up at
    // the end.
    CustomGameManager::Instance().playerCarIndex = 7;
    OpenGarage();
    Browse(2);
    Garage().Play();
    Frame();
    EXPECT_EQ(SceneName(), "Fixture") << "a locked vehicle never reaches the levels";
    EXPECT_TRUE(Shown("Message"));
    EXPECT_EQ(Cash(), 100);

    // Exactly the price of vehicle 2. The first press of Play spends it and stays in the garage;
    // only the second, on a vehicle now owned, leaves.
    Store().SetInt("TotalEarning", 900);
    Garage().Play();
    EXPECT_EQ(Store().GetInt("Vehicle3"), 1);
    EXPECT_EQ(Cash(), 0);
    Frame();
    Garage().Play();
    EXPECT_TRUE(Shown("Loading"));
    Frame();
    EXPECT_EQ(SceneName(), "LevelSelection");
    EXPECT_EQ(VehicleSelection::CareerVehicle(Store()), 2);
    EXPECT_EQ(CustomGameManager::Instance().playerCarIndex, 7) << "the battle vehicle is untouched";
    EXPECT_FALSE(Store().Has("PlayerCar"));
}

TEST_F(VehicleSelectionTest, PlayReadsTheLockAfreshRatherThanTheLastFramesCopy) {
    Store().SetInt("TotalEarning", 0);
    OpenGarage();
    Frame();
    // The copy in isLocked is still false for vehicle 0. Selecting vehicle 6 makes it out of date
    // until the next frame, and trusting it would let a locked vehicle through.
    ASSERT_FALSE(Garage().isLocked);
    Garage().SelectVehicle(6);
    Garage().Play();  // the same frame, before the lock rule ran again
    Frame();
    EXPECT_EQ(SceneName(), "Fixture");
    EXPECT_TRUE(Shown("Message"));
}

// CareerVehicle works from the static index and the store alone, so no garage is opened. It falls
// back to vehicle 0 for one that is not owned, 6, as well as for one that does not exist, 42.
TEST_F(VehicleSelectionTest, TheCareerVehicleIsThePickedOneOnlyWhenItIsOwned) {
    Store().SetInt("Vehicle5", 1);
    VehicleSelection::activeObjectIdx = 4;
    EXPECT_EQ(VehicleSelection::CareerVehicle(Store()), 4);
    VehicleSelection::activeObjectIdx = 6;
    EXPECT_EQ(VehicleSelection::CareerVehicle(Store()), 0);
    VehicleSelection::activeObjectIdx = 42;
    EXPECT_EQ(VehicleSelection::CareerVehicle(Store()), 0);
}

TEST_F(VehicleSelectionTest, ABoughtVehicleIsStillOwnedAfterTheGameIsStartedAgain) {
    TempDir dir;
    const std::string path = dir / "save.db";
    engine_->Services().Install<SavedStore>(SqliteStore::Open(path));
    // Vehicle 3 costs 1500, which leaves the 500 looked for after the restart.
    Store().SetInt("TotalEarning", 2000);
    OpenGarage();
    Browse(3);
    Garage().ShowDialogs();
    // A new store read from the file stands for the next run of the game.
    engine_->Services().Install<SavedStore>(std::make_unique<MemoryStore>());
    // The argument is evaluated before Install replaces the current store. With the memory store
    // put in first, the file is not opened a second time while the earlier database store is still
    // installed.
    engine_->Services().Install<SavedStore>(SqliteStore::Open(path));
    EXPECT_EQ(Store().GetInt("Vehicle4"), 1);
    EXPECT_EQ(Cash(), 500);
    // A new run of the game would start with this at 0, but here the static survives the
    // reopening.
    VehicleSelection::activeObjectIdx = 0;
    OpenGarage();
    Browse(3);
    EXPECT_TRUE(ShowsPlayable());
}

TEST_F(VehicleSelectionTest, BrowsingStopsAtBothEndsAndSelectLeavesTheBrowsePositionAlone) {
    OpenGarage();
    Garage().PreviousVehicle();
    EXPECT_EQ(Garage().vehicleindex, 0);
    EXPECT_EQ(VehicleSelection::activeObjectIdx, 0);
    // Twelve steps from 0 would pass the end; both indexes stop at 9.
    Browse(12);
    EXPECT_EQ(Garage().vehicleindex, 9);
    EXPECT_EQ(VehicleSelection::activeObjectIdx, 9);
    EXPECT_TRUE(At("/Garage/Vehicles/V9").ActiveSelf());

    // Selecting changes what is on show but not vehicleindex, which stays at 9. The vehicle, its
    // spot and its price all change within the call, before any frame.
    Garage().SelectVehicle(4);
    EXPECT_EQ(Garage().vehicleindex, 9);
    EXPECT_EQ(VehicleSelection::activeObjectIdx, 4);
    EXPECT_EQ(At("/Garage/Vehicles/V4").placement.Position(), Vec3(5, 1, -3));
    EXPECT_TRUE(At("/Garage/Vehicles/V4").ActiveSelf());
    EXPECT_FALSE(At("/Garage/Vehicles/V9").ActiveSelf());
    EXPECT_EQ(TextAt("/Garage/Price"), "$2000");
    EXPECT_TRUE(Logged("List :10"));
}

TEST_F(VehicleSelectionTest, AGarageOpenedAgainShowsTheKeptVehicleAndBrowsesOnFromIt) {
    // Owned or not, the car on the spot, its price, the lock and Play name the kept vehicle.
    struct Case {
        int browsed;
        bool owned;
    };
    for (const Case c : {Case{5, false}, Case{3, true}, Case{0, true}}) {
        Store().SetInt(keys::CareerVehicle(c.browsed), c.owned ? 1 : 0);
        OpenGarage();
        Browse(c.browsed);
        // The first visit only moves the static index. This second opening has to take the
        // vehicle, the price and the lock from it.
        OpenGarage();
        Frame();
        EXPECT_EQ(VehicleSelection::activeObjectIdx, c.browsed);
        EXPECT_EQ(Garage().vehicleindex, c.browsed);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(At("/Garage/Vehicles/V" + std::to_string(k)).ActiveSelf(), k == c.browsed)
                << "vehicle " << k << " after browsing to " << c.browsed;
        EXPECT_EQ(TextAt("/Garage/Price"), "$" + std::to_string(kPrices[c.browsed]));
        EXPECT_EQ(ShowsPlayable(), c.owned) << c.browsed;
        Garage().NextVehicle();
        EXPECT_EQ(VehicleSelection::activeObjectIdx, c.browsed + 1) << "browsing goes on from it";
        // The next case counts its steps from vehicle 0.
        VehicleSelection::activeObjectIdx = 0;
    }
}

TEST_F(VehicleSelectionTest, AKeptVehicleBeyondTheListIsBroughtBackIntoIt) {
    // An index past the end goes to the last vehicle, 9, and not to 0 as it does in CareerVehicle.
    VehicleSelection::activeObjectIdx = 14;
    OpenGarage();
    Frame();
    EXPECT_EQ(VehicleSelection::activeObjectIdx, 9);
    EXPECT_TRUE(At("/Garage/Vehicles/V9").ActiveSelf());
    EXPECT_EQ(TextAt("/Garage/Price"), "$9000");
    EXPECT_FALSE(ShowsPlayable());
}

TEST_F(VehicleSelectionTest, ASelectionOfNoVehicleIsLoggedAndLeavesTheGarageLocked) {
    // More than any price in the list, so a refusal below cannot be for lack of cash.
    Store().SetInt("TotalEarning", 100000);
    OpenGarage();
    // 10 is the first index past the list. After each bad selection Play must neither leave the
    // garage nor spend anything.
    for (const int bad : {10, -1, 99}) {
        Garage().SelectVehicle(bad);
        Frame();
        Frame();
        EXPECT_FALSE(ShowsPlayable()) << bad;
        Garage().Play();
        Frame();
        EXPECT_EQ(SceneName(), "Fixture") << bad;
        EXPECT_EQ(Cash(), 100000) << bad;
    }
    EXPECT_TRUE(Logged("SelectVehicle(99) names no vehicle of the 10 listed"));
}

TEST_F(VehicleSelectionTest, TheMessagePunchesFromItsRestAndHidesAfterFourSeconds) {
    OpenGarage();
    Browse(1);
    Garage().ShowDialogs();
    SceneObject& part = At("/Garage/Message/Part");
    // The punch is added to the resting scale: 1.5 * 0.875 = 1.3125, so x goes from 2 to about
    // 3.31 and y from 1 to about 2.31. The uneven rest of (2, 1, 1) also shows a part that settles
    // on a plain 1 by mistake.
    Run(0.125f);
    // A eighth of the way into the punch: 0.875 of 1.5 on x and y, none on z.
    EXPECT_NEAR(part.placement.localScale.x, 2.0f + 1.5f * 0.875f, 0.05f);
    EXPECT_NEAR(part.placement.localScale.y, 1.0f + 1.5f * 0.875f, 0.05f);
    EXPECT_EQ(part.placement.localScale.z, 1.0f);
    Run(1.0f);
    EXPECT_EQ(part.placement.localScale, Vec3(2, 1, 1));
    EXPECT_TRUE(Shown("Message"));
    // Brings the total to 4.025 s, just past the four seconds after which the message hides.
    Run(2.9f);
    EXPECT_FALSE(Shown("Message"));
}

TEST_F(VehicleSelectionTest, ASecondFailureDuringThePunchStillSettlesOnTheRestScale) {
    OpenGarage();
    Browse(1);
    Garage().ShowDialogs();
    SceneObject& part = At("/Garage/Message/Part");
    Run(0.15f);
    ASSERT_GT(part.placement.localScale.x, 2.5f);
    // The part is enlarged at this moment. If the second punch took the current scale as its rest,
    // the part would settle too large.
    Garage().ShowDialogs();
    Run(1.1f);
    EXPECT_EQ(part.placement.localScale, Vec3(2, 1, 1));
    // The first failure is now 4.05 s old and the second only 3.9 s, so the message can have been
    // hidden only by the first.
    Run(2.8f);
    EXPECT_FALSE(Shown("Message")) << "the first Wait hides it";
}

TEST_F(VehicleSelectionTest, BackGoesToTheMainMenuBehindTheCover) {
    OpenGarage();
    Garage().Bact_To_MainMenu();
    // The cover is up within the call, one frame before the scene changes.
    EXPECT_TRUE(Shown("Loading"));
    Frame();
    EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(VehicleSelectionTest, FirstRunSetsTheGaragesSoundAndTime) {
    // Stopped before opening, so the garage itself must set the clock going again.
    engine_->Clock().SetTimeScale(0.0f);
    OpenGarage();
    EXPECT_EQ(engine_->Clock().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(At("/Garage/Sounds").Get<SoundSource>()->volume, 0.1f);
    EXPECT_TRUE(Service<ScreenSettings>().neverSleep);
}

TEST_F(VehicleSelectionTest, PriceListsThatDoNotFitTheVehiclesStopTheLoad) {
    struct Case {
        std::vector<int> prices;
        int vehicles;
        const char* message;
    };
    // Each row breaks one rule. The first has three prices for three vehicles, one of them
    // negative; the second is a price short. The last has eleven of both, so the counts match and
    // only the limit on the number of vehicles can refuse it.
    const Case cases[] = {
        {{0, 10, -5}, 3, "vehiclesPrice[2] is -5; a price cannot be below 0"},
        {{0, 10}, 3, "vehiclesPrice holds 2 prices for 3 vehicles"},
        {std::vector<int>(11, 0), 11, "vehicleList holds 11 vehicles"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine_->OpenDocument("Fixture", GarageScene(c.prices, c.vehicles), &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace wf::test
