/*
 * Runs one set of behaviour tests against the memory store and the SQLite store, then checks how
 * an Engine passes its store on to scenes. The parameter carries a function that makes the store,
 * and the fixture calls it with a temporary folder. The engine tests install a store in the
 * service table under the SavedStore interface and look it up again there or through a scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Scene.h"
#include "platform/scenes/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SavedStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreSamples.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

// Both stores must behave the same to the game; the file store is also read back after reopening.
struct StoreKind {
    const char* name;
    // Gets the folder a file may be placed in, and the caller owns the store that comes back.
    std::function<std::unique_ptr<SavedStore>(const test::TempDir&)> open;
};

class SavedStoreBehaviour : public testing::TestWithParam<StoreKind> {
  protected:
    std::unique_ptr<SavedStore> Open() const { return GetParam().open(dir_); }
    // A fixture member outlives the store a test holds in a local variable, so the file is closed
    // before its folder is removed.
    test::TempDir dir_;
};

TEST_P(SavedStoreBehaviour, IntsRoundTripOverTheFullRange) {
    const std::vector<int>& values = test::kSampleInts;
    auto store = Open();
    for (int value : values) {
        store->SetInt("Earning", value);
        EXPECT_EQ(store->GetInt("Earning"), value);
    }
    // The loop above rewrites a single key. Here each value has a key of its own and is read only
    // after all are written, so a value that lands under a wrong key shows up.
    int i = 0;
    for (int value : values) store->SetInt("Key" + std::to_string(i++), value);
    i = 0;
    for (int value : values) EXPECT_EQ(store->GetInt("Key" + std::to_string(i++), 12345), value);
}

TEST_P(SavedStoreBehaviour, TextsRoundTripByteForByte) {
    auto store = Open();
    int i = 0;
    for (const std::string& text : test::kSampleTexts)
        store->SetText("Text" + std::to_string(i++), text);
    i = 0;
    for (const std::string& text : test::kSampleTexts) {
        // With a default that is not empty, a lost key cannot be mistaken for a stored empty text.
        EXPECT_EQ(store->GetText("Text" + std::to_string(i++), "default"), text);
    }
}

TEST_P(SavedStoreBehaviour, AbsentKeysReadTheirDefaults) {
    auto store = Open();
    EXPECT_FALSE(store->Has("Level"));
    EXPECT_EQ(store->GetInt("Level"), 0);
    EXPECT_EQ(store->GetInt("Level", -5), -5);
    EXPECT_EQ(store->GetText("GameOver"), "");
    EXPECT_EQ(store->GetText("GameOver", "no"), "no");
    EXPECT_FALSE(store->Has("Level")) << "reading a default must not create the key";
}

TEST_P(SavedStoreBehaviour, KeysAreExactAndCaseSensitive) {
    auto store = Open();
    store->SetInt("Level", 3);
    store->SetInt("level", 4);
    // The space at the end belongs to the key: nothing may be trimmed, or this write would replace
    // the number under "Level".
    store->SetText("Level ", "spaced");
    EXPECT_EQ(store->GetInt("Level"), 3);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetText("Level "), "spaced");
    EXPECT_FALSE(store->Has("LEVEL"));
    EXPECT_FALSE(store->Has(""));
}

TEST_P(SavedStoreBehaviour, WritingOneKindReplacesTheOther) {
    auto store = Open();
    store->SetInt("Mode", 2);
    store->SetText("Mode", "Career");
    EXPECT_TRUE(store->Has("Mode"));
    EXPECT_EQ(store->GetText("Mode"), "Career");
    EXPECT_EQ(store->GetInt("Mode", -1), -1) << "a text key reads the int default";

    // Zero must count as a stored value. The default of -1 shows that the 0 was read and not made
    // up.
    store->SetInt("Mode", 0);
    EXPECT_EQ(store->GetInt("Mode", -1), 0);
    EXPECT_EQ(store->GetText("Mode", "none"), "none") << "an int key reads the text default";
}

TEST_P(SavedStoreBehaviour, RewritingTheSameValueKeepsIt) {
    auto store = Open();
    store->SetInt("Sound", 1);
    // A store may skip a write that changes nothing. Whether it does or not, the value must still
    // be there afterwards.
    store->SetInt("Sound", 1);
    store->SetText("Controls", "Tilt");
    store->SetText("Controls", "Tilt");
    EXPECT_EQ(store->GetInt("Sound"), 1);
    EXPECT_EQ(store->GetText("Controls"), "Tilt");
}

TEST_P(SavedStoreBehaviour, AddIntAddsToTheStoredValueAndStaysInside32Bits) {
    struct Step {
        long long delta;
        int before;
        int after;
    };
    auto store = Open();
    // From absent, through both ends of the range and back.
    const std::vector<Step> steps = {{250, 0, 250},
                                     {-50, 250, 200},
                                     {LLONG_MAX, 200, INT_MAX},
                                     {1, INT_MAX, INT_MAX},
                                     {-1, INT_MAX, INT_MAX - 1},
                                     {LLONG_MIN, INT_MAX - 1, INT_MIN},
                                     {-7, INT_MIN, INT_MIN},
                                     {0, INT_MIN, INT_MIN}};
    // Each step starts from the result of the one before. LLONG_MAX added to 200 does not even fit
    // 64 bits, yet the sum must stop at INT_MAX; adding -1 then gives 2147483646, so the excess
    // was not remembered. LLONG_MIN takes the value down to INT_MIN in the same way.
    for (const Step& step : steps) {
        const SavedSum sum = store->AddInt("TotalEarning", step.delta);
        EXPECT_EQ(sum.before, step.before) << step.delta;
        EXPECT_EQ(sum.after, step.after) << step.delta;
        // The default 99 is not among the expected results, so a key that was not written would be
        // noticed.
        EXPECT_EQ(store->GetInt("TotalEarning", 99), step.after) << step.delta;
    }
}

TEST_P(SavedStoreBehaviour, AddIntOverATextCountsItAsZeroAndWarns) {
    auto store = Open();
    store->SetText("TakeDown", "lots");
    test::LogCapture log;
    const SavedSum sum = store->AddInt("TakeDown", 3);
    EXPECT_EQ(sum.before, 0);
    EXPECT_EQ(sum.after, 3);
    EXPECT_EQ(store->GetInt("TakeDown"), 3);
    // The text is lost by the addition, so one log line must name both the key and the text it
    // held.
    EXPECT_EQ(log.CountWith({"\"TakeDown\"", "\"lots\""}), 1)
        << testing::PrintToString(log.Lines());
}

// The names become part of the test names, so they may hold only characters that are valid there.
INSTANTIATE_TEST_SUITE_P(
    Stores, SavedStoreBehaviour,
    testing::Values(StoreKind{"Memory",
                              [](const test::TempDir&) -> std::unique_ptr<SavedStore> {
                                  // Needs no folder: its values live in the object alone.
                                  return std::make_unique<MemoryStore>();
                              }},
                    StoreKind{"Sqlite",
                              [](const test::TempDir& dir) -> std::unique_ptr<SavedStore> {
                                  return SqliteStore::Open(dir / "save.db");
                              }}),
    [](const testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

// The engine holds the store the game reads and writes; a scene reaches it through its services.
Scene& OpenBlank(Engine& engine) {
    // Uses EXPECT because the ASSERT macros work only in functions that return void. The returned
    // scene belongs to the engine, so the reference must not be kept beyond it.
    std::string error;
    EXPECT_TRUE(engine.OpenDocument("Blank", {{"objects", nlohmann::json::array()}}, &error))
        << error;
    return *engine.ActiveScene();
}

TEST(EngineSavedStore, InstalledStoreIsTheOneEverySceneSees) {
    Engine engine(WF_ASSETS_DIR);
    auto store = std::make_unique<MemoryStore>(MemoryStore::Entries{{"TotalEarning", 900}});
    // Taken before the ownership moves to the engine. The pointer stays good as long as the engine
    // keeps this store installed.
    const SavedStore* installed = store.get();
    // The type is given explicitly so that the store is filed under the interface. Otherwise it
    // would be deduced as MemoryStore, which is not what the lookups ask for.
    engine.Services().Install<SavedStore>(std::move(store));
    SavedStore& seen = OpenBlank(engine).Services().Get<SavedStore>();
    EXPECT_EQ(&seen, installed);
    EXPECT_EQ(seen.GetInt("TotalEarning"), 900);
    // Writing through the scene and reading through the installed pointer shows that no copy was
    // made in between.
    seen.SetInt("TotalEarning", 950);
    EXPECT_EQ(installed->GetInt("TotalEarning"), 950);
}

TEST(EngineSavedStore, EachEngineStartsWithAFreshMemoryStore) {
    {
        // The first engine is gone before the second is made. A level of 4 found there would mean
        // that the store is shared by the process.
        Engine first(WF_ASSETS_DIR);
        first.Services().Get<SavedStore>().SetInt("Level", 4);
    }
    Engine second(WF_ASSETS_DIR);
    SavedStore& store = second.Services().Get<SavedStore>();
    EXPECT_FALSE(store.Has("Level"));
    store.SetText("Mode", "Custom");
    EXPECT_EQ(store.GetText("Mode"), "Custom");
}

TEST(EngineSavedStore, FileStoreInstalledAndReplacedKeepsItsValues) {
    test::TempDir dir;
    Engine engine(WF_ASSETS_DIR);
    engine.Services().Install<SavedStore>(SqliteStore::Open(dir / "save.db"));
    engine.Services().Get<SavedStore>().SetInt("UnlockedLevel", 6);
    // The new store is opened before Install replaces the old one, so for a moment two stores use
    // the same file. The value 6 can reach the new one only through that file.
    engine.Services().Install<SavedStore>(SqliteStore::Open(dir / "save.db"));
    EXPECT_EQ(engine.Services().Get<SavedStore>().GetInt("UnlockedLevel"), 6);
}

}  // namespace
}  // namespace wf
