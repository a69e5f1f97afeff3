#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/SavedStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreSamples.h"
#include "tests/platform/store/TempDir.h"

namespace wf {
namespace {

// Both stores must behave the same to the game; the file store is also read back after reopening.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SavedStore>(const test::TempDir&)> open;
};

class SavedStoreBehaviour : public testing::TestWithParam<StoreKind> {
  protected:
    std::unique_ptr<SavedStore> Open() const { return GetParam().open(dir_); }
    test::TempDir dir_;
};

TEST_P(SavedStoreBehaviour, IntsRoundTripOverTheFullRange) {
    const std::vector<int>& values = test::kSampleInts;
    auto store = Open();
    for (int value : values) {
        store->SetInt("Earning", value);
        EXPECT_EQ(store->GetInt("Earning"), value);
    }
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

    store->SetInt("Mode", 0);
    EXPECT_EQ(store->GetInt("Mode", -1), 0);
    EXPECT_EQ(store->GetText("Mode", "none"), "none") << "an int key reads the text default";
}

TEST_P(SavedStoreBehaviour, RewritingTheSameValueKeepsIt) {
    auto store = Open();
    store->SetInt("Sound", 1);
    store->SetInt("Sound", 1);
    store->SetText("Controls", "Tilt");
    store->SetText("Controls", "Tilt");
    EXPECT_EQ(store->GetInt("Sound"), 1);
    EXPECT_EQ(store->GetText("Controls"), "Tilt");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SavedStoreBehaviour,
    testing::Values(StoreKind{"Memory",
                              [](const test::TempDir&) -> std::unique_ptr<SavedStore> {
                                  return std::make_unique<MemoryStore>();
                              }},
                    StoreKind{"Sqlite",
                              [](const test::TempDir& dir) -> std::unique_ptr<SavedStore> {
                                  return SqliteStore::Open(dir / "save.db");
                              }}),
    [](const testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

class SavedStoreCurrent : public testing::Test {
  protected:
    ~SavedStoreCurrent() override { SavedStore::SetCurrent(nullptr); }
};

TEST_F(SavedStoreCurrent, InstalledStoreIsTheOneEveryoneSees) {
    auto store = std::make_unique<MemoryStore>(MemoryStore::Entries{{"TotalEarning", 900}});
    const SavedStore* installed = store.get();
    SavedStore::SetCurrent(std::move(store));
    EXPECT_EQ(&SavedStore::Current(), installed);
    EXPECT_EQ(SavedStore::Current().GetInt("TotalEarning"), 900);
    SavedStore::Current().SetInt("TotalEarning", 950);
    EXPECT_EQ(installed->GetInt("TotalEarning"), 950);
}

TEST_F(SavedStoreCurrent, ClearingInstallsAFreshMemoryStore) {
    SavedStore::SetCurrent(std::make_unique<MemoryStore>(MemoryStore::Entries{{"Level", 4}}));
    SavedStore::SetCurrent(nullptr);
    EXPECT_FALSE(SavedStore::Current().Has("Level"));
    SavedStore::Current().SetText("Mode", "Custom");
    EXPECT_EQ(SavedStore::Current().GetText("Mode"), "Custom");
}

TEST_F(SavedStoreCurrent, FileStoreInstalledAndReplacedKeepsItsValues) {
    test::TempDir dir;
    SavedStore::SetCurrent(SqliteStore::Open(dir / "save.db"));
    SavedStore::Current().SetInt("UnlockedLevel", 6);
    SavedStore::SetCurrent(SqliteStore::Open(dir / "save.db"));
    EXPECT_EQ(SavedStore::Current().GetInt("UnlockedLevel"), 6);
}

}  // namespace
}  // namespace wf
