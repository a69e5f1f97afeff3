/*
 * Checks that a save file is renamed out of the way together with its SQLite journal files, and
 * never over an older copy. The tests build small files in a temporary folder, call
 * KeepSaveFileAside with a fixed stamp so that the new names are known, and read the bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/SaveFileAside.h"
#include "tests/platform/store/UtcStampText.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

TEST(SaveFileAside, MovesTheFileAndItsJournalFilesTogether) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    test::WriteBytes(path, "main");
    test::WriteBytes(path + "-wal", "log");
    test::WriteBytes(path + "-shm", "index");

    const AsideResult result = KeepSaveFileAside(path, "20260101T000000Z");
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_EQ(result.asidePath, path + ".corrupt-20260101T000000Z");
    EXPECT_EQ(test::ReadBytes(result.asidePath), "main");
    // SQLite finds these files by adding -wal and -shm to the name of the main file, so the suffix
    // must stay at the very end of the new name.
    EXPECT_EQ(test::ReadBytes(result.asidePath + "-wal"), "log");
    EXPECT_EQ(test::ReadBytes(result.asidePath + "-shm"), "index");
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(path + suffix));
}

TEST(SaveFileAside, CountsPastNamesAlreadyTaken) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    const std::string base = path + ".corrupt-20260101T000000Z";
    test::WriteBytes(base, "first");
    // A journal file alone also takes the name: the aside files must stay a matching set.
    test::WriteBytes(base + "-2-wal", "second's log");
    test::WriteBytes(path, "third");

    const AsideResult result = KeepSaveFileAside(path, "20260101T000000Z");
    ASSERT_TRUE(result.moved) << result.error;
    // The plain name is taken by a main file and "-2" by a log, so the count moves on to "-3".
    EXPECT_EQ(result.asidePath, base + "-3");
    EXPECT_EQ(test::ReadBytes(result.asidePath), "third");
    EXPECT_EQ(test::ReadBytes(base), "first");
    EXPECT_EQ(test::ReadBytes(base + "-2-wal"), "second's log");
    // This save had no log beside it, so its aside copy must not have one either.
    EXPECT_FALSE(fs::exists(result.asidePath + "-wal"));
}

TEST(SaveFileAside, MissingFileIsReportedNotInvented) {
    test::TempDir dir;
    const AsideResult result = KeepSaveFileAside(dir / "save.db", "20260101T000000Z");
    EXPECT_FALSE(result.moved);
    EXPECT_FALSE(result.error.empty());
    // A failed call must leave no empty file or placeholder behind.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(SaveFileAside, StampIsUtcSortableText) {
    EXPECT_TRUE(test::IsUtcStamp(UtcStamp())) << UtcStamp();
}

}  // namespace
}  // namespace wf
