/*
 * Checks the file store against what can happen to a save: reopening, damage, hand edits, unusable
 * paths, removal, locks, a full disk and checkpoints in the background. The tests prepare a path
 * with the store itself, with raw SQLite calls or with plain file operations, then compare the
 * values, the files in the folder and the log. A LogCapture begins just before the step it is
 * meant to judge, and a store is closed before a reopening that has to prove what reached the
 * file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreSamples.h"
#include "tests/platform/store/UtcStampText.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PathKinds.h"
#include "tests/support/TempDir.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a file the way another program would, without the store.
void RawSql(const std::string& path, const char* sql, bool keepLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection normally folds the log into the main file and deletes it. This
    // setting stops that, so the -wal file stays behind as it would after a crash.
    if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

TEST(SqliteStore, ValuesSurviveClosingAndReopening) {
    test::TempDir dir;
    // Neither of the two folders exists yet, so Open has to create both before it can create the
    // file.
    const std::string path = dir / "nested/folders/save.db";
    {
        auto store = SqliteStore::Open(path);
        ASSERT_TRUE(store->HasFile());
        for (std::size_t i = 0; i < test::kSampleInts.size(); ++i) {
            store->SetInt("Int" + std::to_string(i), test::kSampleInts[i]);
        }
        for (std::size_t i = 0; i < test::kSampleTexts.size(); ++i) {
            store->SetText("Text" + std::to_string(i), test::kSampleTexts[i]);
        }
        // Each of these keys is written twice: a number then a text, a text then a number, and a
        // number twice. Only the last write may come back after reopening.
        store->SetInt("Mode", 1);
        store->SetText("Mode", "Career");
        store->SetText("GameOver", "yes");
        store->SetInt("GameOver", 0);
        store->SetInt("Level", 2);
        store->SetInt("Level", 3);
    }
    test::LogCapture log;
    auto store = SqliteStore::Open(path);
    ASSERT_TRUE(store->HasFile());
    // Reopening a sound save must not cause a single log line.
    EXPECT_TRUE(log.Lines().empty());
    for (std::size_t i = 0; i < test::kSampleInts.size(); ++i) {
        EXPECT_EQ(store->GetInt("Int" + std::to_string(i), 99), test::kSampleInts[i]);
    }
    for (std::size_t i = 0; i < test::kSampleTexts.size(); ++i) {
        EXPECT_EQ(store->GetText("Text" + std::to_string(i), "absent"), test::kSampleTexts[i]);
    }
    EXPECT_EQ(store->GetText("Mode"), "Career");
    EXPECT_EQ(store->GetInt("Mode", -1), -1);
    EXPECT_EQ(store->GetInt("GameOver", -1), 0);
    EXPECT_EQ(store->GetText("GameOver", "none"), "none");
    EXPECT_EQ(store->GetInt("Level"), 3);
    EXPECT_FALSE(store->Has("Unwritten"));
}

TEST(SqliteStore, EmptyFileIsTakenAsANewSave) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    // SQLite itself accepts a file of zero bytes as an empty database. It holds nothing worth
    // keeping, so no aside copy is expected.
    test::WriteBytes(path, "");
    test::LogCapture log;
    {
        auto store = SqliteStore::Open(path);
        ASSERT_TRUE(store->HasFile());
        store->SetInt("Level", 5);
    }
    // The unnamed store lives until the end of this statement, so the file is closed before the
    // folder is listed.
    EXPECT_EQ(SqliteStore::Open(path)->GetInt("Level"), 5);
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "save.db.corrupt").empty());
    EXPECT_TRUE(log.Lines().empty());
}

// A file the store must not trust, made the way it happens to players.
struct DamagedCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class SqliteStoreDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(SqliteStoreDamaged, IsKeptAsideIntactAndTheStoreStartsEmpty) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    GetParam().make(path);
    // The bytes and the log are read before Open, which moves both files away. They are the
    // measure for the aside copy further down.
    const std::string bytes = test::ReadBytes(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string logBytes = hadLog ? test::ReadBytes(path + "-wal") : "";

    test::LogCapture log;
    {
        auto store = SqliteStore::Open(path);
        ASSERT_TRUE(store->HasFile());
        EXPECT_TRUE(store->All().empty());
        EXPECT_FALSE(store->Has("Earning"));
        // Goes into the new file. Reading it back at the end shows that the path is usable again
        // after the move.
        store->SetInt("Level", 2);
    }

    const auto aside = test::FilesStartingWith(dir.Path(), "save.db.corrupt-");
    ASSERT_FALSE(aside.empty());
    const fs::path& kept = aside.front();
    const std::string prefix = "save.db.corrupt-";
    // What follows the prefix must be a stamp and nothing more. This also makes sure that the
    // front entry is the main file and not a companion with -wal or -shm at its end.
    EXPECT_TRUE(test::IsUtcStamp(kept.filename().string().substr(prefix.size()))) << kept;
    for (const fs::path& other : aside) {
        const std::string name = other.string();
        EXPECT_TRUE(other == kept || name == kept.string() + "-wal" ||
                    name == kept.string() + "-shm")
            << "one aside set only, found " << other;
    }
    EXPECT_EQ(test::ReadBytes(kept), bytes);
    // Reading a WAL-mode file may leave an empty log beside it, which then moves along.
    EXPECT_EQ(test::ReadBytes(kept.string() + "-wal"), logBytes);
    if (hadLog) {
        EXPECT_FALSE(logBytes.empty());
    }
    // The player needs both names in a single message: the save that was expected and the place
    // where its bytes are now.
    EXPECT_EQ(log.CountWith({path, kept.string(), "save kept aside", "starts from defaults"}), 1)
        << testing::PrintToString(log.Lines());

    // The fresh file at the path is a working save.
    test::LogCapture reopenLog;
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("Level"), 2);
    EXPECT_TRUE(reopenLog.Lines().empty());
    // The second opening must find nothing to put aside, so the number of aside files stays as it
    // was.
    EXPECT_EQ(test::FilesStartingWith(dir.Path(), "save.db.corrupt-").size(), aside.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamaged,
    testing::Values(DamagedCase{"GarbageBytes",
                                [](const std::string& path) {
                                    std::string bytes;
                                    // Gives the same bytes on every run, starting with 0, 37, 74
                                    // and reaching 3 at i = 7, since 259 % 256 = 3. SQLite rejects
                                    // it because the file does not begin with its header text.
                                    for (int i = 0; i < 5000; ++i)
                                        bytes += static_cast<char>((i * 37) % 256);
                                    test::WriteBytes(path, bytes);
                                }},
                    DamagedCase{"ForeignSchema",
                                [](const std::string& path) {
                                    // This is a sound database that belongs to something else.
                                    // Only its tables show that it is not a save, so a check of
                                    // the file format alone would let it pass.
                                    RawSql(path,
                                           "CREATE TABLE players (name TEXT, score INTEGER);"
                                           "INSERT INTO players VALUES ('ann', 10), ('bob', 20);");
                                }},
                    DamagedCase{"ForeignSchemaWithUnfoldedLog",
                                [](const std::string& path) {
                                    // The last argument keeps the log on closing, so the table and
                                    // its row may still exist only in the -wal file. Moving the
                                    // main file alone would then lose them.
                                    RawSql(path,
                                           "PRAGMA journal_mode = WAL;"
                                           "CREATE TABLE players (name TEXT, score INTEGER);"
                                           "INSERT INTO players VALUES ('ann', 10);",
                                           true);
                                    // Without a log on disk this case would only repeat the one
                                    // before it.
                                    ASSERT_TRUE(fs::exists(path + "-wal"));
                                }},
                    DamagedCase{"TruncatedSave",
                                [](const std::string& path) {
                                    {
                                        auto store = SqliteStore::Open(path);
                                        // 2000 texts of 50 characters are at least 100000 bytes,
                                        // so the values fill many pages and cutting the file in
                                        // half surely takes some away.
                                        for (int i = 0; i < 2000; ++i) {
                                            store->SetText("Key" + std::to_string(i),
                                                           std::string(50, 'v'));
                                        }
                                    }
                                    // The store was closed by the inner block, so the log is
                                    // already folded in and the size is that of the whole save.
                                    // The start of the file, header included, survives the cut.
                                    fs::resize_file(path, fs::file_size(path) / 2);
                                }}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

// The row as another program sees it: its value's type and text.
std::string RawRow(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The key is joined into the statement as it is, so callers must pass one without a single
    // quote.
    const std::string sql =
        "SELECT typeof(int_value), int_value, typeof(text_value), text_value "
        "FROM saved WHERE key = '" +
        key + "'";
    // Stays as it is when no row matches, because SQLite then never calls the function below.
    std::string row = "absent";
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            text.clear();
            // SQLite passes NULL as a null pointer, shown here as "-". A row with no number and
            // the text lots reads "null|-|text|lots|".
            for (int i = 0; i < columns; ++i)
                text += std::string(values[i] ? values[i] : "-") + "|";
            // Any other result would make SQLite stop the query with an error.
            return 0;
        },
        &row, nullptr);
    sqlite3_close(db);
    return row;
}

// A hand edit of one value, and the text the player must find in the log.
struct BadValueCase {
    const char* name;
    const char* sql;
    const char* shown;
};

class SqliteStoreBadValue : public testing::TestWithParam<BadValueCase> {};

TEST_P(SqliteStoreBadValue, ReadsAsTheDefaultIsLoggedAndStaysUntilTheGameWritesIt) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    {
        auto store = SqliteStore::Open(path);
        // Only this value is edited later. The other two show that one bad value does not cost the
        // player the rest of the save.
        store->SetInt("TotalEarning", 4000);
        store->SetInt("Level", 3);
        store->SetText("Mode", "SandStorm");
    }
    RawSql(path, GetParam().sql);
    // Taken after the edit and before the store opens the file, so that a repair made silently
    // while reading would show in the later comparison.
    const std::string row = RawRow(path, "TotalEarning");
    // The list of warnings is shared by the process and earlier tests may have added to it, so
    // only the growth by one is checked.
    const std::size_t warningsBefore = Log::Warnings().size();
    {
        test::LogCapture log;
        auto store = SqliteStore::Open(path);
        ASSERT_TRUE(store->HasFile());
        EXPECT_EQ(store->GetInt("TotalEarning"), 0);
        // A second read with another default must return that default, yet the log count below
        // stays at one: the warning is not repeated for each read.
        EXPECT_EQ(store->GetInt("TotalEarning", 7), 7);
        EXPECT_EQ(store->GetInt("Level"), 3) << "the rest of the save is kept";
        EXPECT_EQ(store->GetText("Mode"), "SandStorm");
        EXPECT_EQ(log.CountWith({"\"TotalEarning\"", GetParam().shown}), 1)
            << testing::PrintToString(log.Lines());
    }
    const std::vector<std::string>& warnings = Log::Warnings();
    ASSERT_EQ(warnings.size(), warningsBefore + 1);
    EXPECT_NE(warnings.back().find(GetParam().shown), std::string::npos) << warnings.back();
    EXPECT_EQ(RawRow(path, "TotalEarning"), row) << "reading must leave the row alone";
    EXPECT_TRUE(test::FilesStartingWith(dir.Path(), "save.db.corrupt").empty());

    // The unreadable value counts as zero, so the sum is 0 + 250 = 250, and this write is what
    // finally replaces the edited row. The unnamed store closes at the end of the statement,
    // before the file is opened again.
    SqliteStore::Open(path)->AddInt("TotalEarning", 250);
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("TotalEarning", -1), 250);
    EXPECT_EQ(reopened->GetInt("Level"), 3);
}

// SQLite lets a value of another type stand in a number column, which makes these edits possible.
// 5000000000 is a proper integer but lies above the 32-bit limit of 2147483647, and 2.5 must be
// refused and not rounded. A blob is refused too, even though the log can show it as text.
INSTANTIATE_TEST_SUITE_P(
    Edits, SqliteStoreBadValue,
    testing::Values(
        BadValueCase{"TextForANumber",
                     "UPDATE saved SET int_value = NULL, text_value = 'lots' "
                     "WHERE key = 'TotalEarning'",
                     "\"lots\""},
        BadValueCase{"TextInTheNumberColumn",
                     "UPDATE saved SET int_value = 'lots' WHERE key = 'TotalEarning'", "\"lots\""},
        BadValueCase{"OutOfRange",
                     "UPDATE saved SET int_value = 5000000000 WHERE key = 'TotalEarning'",
                     "\"5000000000\""},
        BadValueCase{"Fraction", "UPDATE saved SET int_value = 2.5 WHERE key = 'TotalEarning'",
                     "\"2.5\""},
        BadValueCase{"Bytes", "UPDATE saved SET int_value = x'6c6f7473' WHERE key = 'TotalEarning'",
                     "\"lots\""}),
    [](const testing::TestParamInfo<BadValueCase>& param) {
        return std::string(param.param.name);
    });

class SqliteStoreNotASaveFile : public testing::TestWithParam<test::PathKind> {};

TEST_P(SqliteStoreNotASaveFile, IsLeftAloneAndTheRunKeepsValuesInMemory) {
    test::TempDir dir;
    const std::string path = GetParam().make(dir);
    // Compared again after the store is closed: nothing at this path may be created, moved or
    // removed, not even by the closing.
    const std::vector<std::string> before = test::Listing(dir.Path());
    test::LogCapture log;
    auto store = SqliteStore::Open(path);
    EXPECT_FALSE(store->HasFile());
    EXPECT_EQ(log.CountWith({path, "changes not written"}), 1)
        << testing::PrintToString(log.Lines());
    store->SetInt("TotalEarning", 300);
    EXPECT_EQ(store->GetInt("TotalEarning"), 300);
    // Closes the store before the last listing, so that anything it might write on its way out is
    // included.
    store.reset();
    EXPECT_EQ(test::Listing(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, SqliteStoreNotASaveFile, testing::ValuesIn(test::NotASaveFile()),
                         [](const testing::TestParamInfo<test::PathKind>& param) {
                             return std::string(param.param.name);
                         });

TEST(SqliteStore, UnwritableLocationFallsBackToMemory) {
    test::TempDir dir;
    // A plain file where a folder should be stops even root from creating the save there.
    test::WriteBytes(dir / "blocker", "x");
    // The folder wreckfield would have to be made inside a plain file, which fails, so the store
    // has no place to write.
    const std::string path = dir / "blocker/wreckfield/save.db";
    test::LogCapture log;
    auto store = SqliteStore::Open(path);
    EXPECT_FALSE(store->HasFile());
    EXPECT_EQ(log.CountWith({path, "changes not written", "only for this run"}), 1)
        << testing::PrintToString(log.Lines());
    store->SetInt("TotalEarning", 300);
    // Both kinds of value must keep working from memory, since the game goes on as if nothing had
    // happened.
    store->SetText("Mode", "Career");
    EXPECT_EQ(store->GetInt("TotalEarning"), 300);
    EXPECT_EQ(store->GetText("Mode"), "Career");
    EXPECT_EQ(test::ReadBytes(dir / "blocker"), "x");
}

TEST(SqliteStore, RemovedFileIsWrittenAnewWithEveryValue) {
    test::TempDir dir;
    const std::string path = dir / "save/save.db";
    auto store = SqliteStore::Open(path);
    store->SetInt("TotalEarning", 100);
    store->SetText("PlayerCar", "Vehicle2");
    // On Linux an open file can be deleted and still be written through its old handle. Such
    // writes would succeed without error and be lost, so the store has to notice that the path is
    // gone.
    fs::remove_all(dir / "save");

    test::LogCapture log;
    // This single write must create the folder and the file again and put all three values in,
    // also the two it did not touch.
    store->SetInt("Level", 4);
    EXPECT_EQ(log.CountWith({path, "removed"}), 1) << testing::PrintToString(log.Lines());
    store.reset();

    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("TotalEarning"), 100);
    EXPECT_EQ(reopened->GetText("PlayerCar"), "Vehicle2");
    EXPECT_EQ(reopened->GetInt("Level"), 4);
}

TEST(SqliteStore, FailedWritesAreLoggedOnceKeptAndRetried) {
    test::TempDir dir;
    const std::string path = dir / "save/save.db";
    auto store = SqliteStore::Open(path);
    store->SetInt("TotalEarning", 100);

    // The folder gives way to a plain file: no save can be written until it is back.
    fs::remove_all(dir / "save");
    test::WriteBytes(dir / "save", "blocker");
    test::LogCapture log;
    // All three writes fail for the same reason and must share a single message, so that play does
    // not fill the log.
    store->SetInt("TotalEarning", 150);
    store->SetText("Mode", "Career");
    store->SetInt("Level", 2);
    // Reads answer with the newest values although the file has none of them.
    EXPECT_EQ(store->GetInt("TotalEarning"), 150);
    EXPECT_EQ(store->GetText("Mode"), "Career");
    EXPECT_EQ(log.CountWith({"changes not written", "cannot write", path}), 1)
        << testing::PrintToString(log.Lines());

    fs::remove(dir / "save");
    // The first write after the obstacle is gone also carries the ones that failed. TotalEarning
    // becomes 150 in the file and Mode appears there, while Level goes straight to 3.
    store->SetInt("Level", 3);
    EXPECT_EQ(log.CountWith({"works again"}), 1) << testing::PrintToString(log.Lines());
    store.reset();

    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetInt("TotalEarning"), 150);
    EXPECT_EQ(reopened->GetText("Mode"), "Career");
    EXPECT_EQ(reopened->GetInt("Level"), 3);
}

TEST(SqliteStore, TwoStoresOnOneFileSeeEachOthersChanges) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    auto first = SqliteStore::Open(path);
    auto second = SqliteStore::Open(path);
    first->SetInt("Level", 3);
    second->SetText("Mode", "Frozen");
    // The second store had the file open before this value was written, so what it loaded at
    // opening is not enough: it has to look at the file again.
    EXPECT_EQ(second->GetInt("Level"), 3);
    EXPECT_EQ(first->GetText("Mode"), "Frozen");
    EXPECT_TRUE(first->Has("Mode"));
    second->AddInt("TotalEarning", 100);
    // The sum must start from the 100 the other store has just added, which makes 150. Adding to a
    // remembered value would lose that 100.
    EXPECT_EQ(first->AddInt("TotalEarning", 50).before, 100);
    EXPECT_EQ(second->GetInt("TotalEarning"), 150);
}

// Another program's connection holding the save's write lock until it commits.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // IMMEDIATE takes the write lock right away. A plain BEGIN would wait for the first write,
        // and the store could still get in before it.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Closing the connection rolls back a transaction that was not committed and so releases the
    // lock.
    ~WriteLock() { sqlite3_close(db_); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
};

TEST(SqliteStore, LockedFileWarnsOnceAndLaterAddsToWhatIsStoredThen) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    // The interval of an hour keeps checkpoints out of this test, as in the full disk test below.
    auto store = SqliteStore::Open(path, std::chrono::hours(1), std::chrono::milliseconds(50));
    store->AddInt("TotalEarning", 100);
    test::LogCapture log;
    {
        WriteLock other(path);
        other.Exec("UPDATE saved SET int_value = int_value + 1000 WHERE key = 'TotalEarning'");
        // The lock keeps this addition out of the file. It has to be remembered as +10 and not as
        // the total 110, or the other program's 1000 would be overwritten later.
        store->AddInt("TotalEarning", 10);
        store->SetInt("Level", 2);
        EXPECT_EQ(log.CountWith({"changes not written", path}), 1)
            << testing::PrintToString(log.Lines());
        // The store still sees the committed 100 and adds its own pending 10.
        EXPECT_EQ(store->GetInt("TotalEarning"), 110) << "the other write is not committed yet";
        EXPECT_EQ(store->GetInt("Level"), 2);
        other.Exec("COMMIT");
    }
    // The other program left 100 + 1000 = 1100 in the file. The waiting +10 goes on top of that,
    // then this +1, which gives 1111.
    EXPECT_EQ(store->AddInt("TotalEarning", 1).after, 1111);
    EXPECT_EQ(log.CountWith({"works again"}), 1) << testing::PrintToString(log.Lines());
    {
        // Still locked when the game closes: the player is told exactly what was lost.
        WriteLock other(path);
        store->AddInt("TotalEarning", 5);
        // The store goes while the other connection still holds the lock, since that one is
        // destroyed only at the end of the block. Its last attempt to write must therefore fail.
        store.reset();
    }
    EXPECT_EQ(log.CountWith({"closing with changes not written", "TotalEarning +5"}), 1)
        << testing::PrintToString(log.Lines());
    auto reopened = SqliteStore::Open(path);
    // The +5 from the message did not reach the file, so the total is still the one from before
    // the second lock.
    EXPECT_EQ(reopened->GetInt("TotalEarning"), 1111);
    EXPECT_EQ(reopened->GetInt("Level"), 2);
}

// Lowers the largest file this process may write, as a full disk would, until destroyed.
class FileSizeLimit {
  public:
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error, which is what the store has to handle.
    explicit FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // The hard limit is kept as it is. A process without privileges could not raise it again,
        // and the destructor could not restore the old state.
        const rlimit lowered{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal does, so no write can meet the low limit while the
        // signal would still end the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousSignal_)(int);
};

TEST(SqliteStore, FullDiskKeepsValuesAndCatchesUpLater) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    // No checkpoint during the test: the log only grows, so a size limit blocks the next write.
    auto store = SqliteStore::Open(path, std::chrono::hours(1));
    store->SetInt("TotalEarning", 100);
    test::LogCapture log;
    {
        // The limit equals the present size of the log, so bytes can no longer be appended to it,
        // while everything already stored stays readable.
        const FileSizeLimit full(fs::file_size(path + "-wal"));
        // 20000 characters take more than one page of the database, so this write needs new room
        // in the log.
        store->SetText("PlayerCar", std::string(20000, 'c'));
        // This second write fails as well, but the log check further down still expects a single
        // message for both.
        store->SetInt("TotalEarning", 200);
    }
    EXPECT_EQ(store->GetText("PlayerCar"), std::string(20000, 'c'));
    EXPECT_EQ(store->GetInt("TotalEarning"), 200);
    EXPECT_EQ(log.CountWith({"changes not written", "cannot write", path}), 1)
        << testing::PrintToString(log.Lines());

    // The limit is gone by now, so this write succeeds and takes the two waiting values with it.
    store->SetInt("Level", 1);
    EXPECT_EQ(log.CountWith({"works again"}), 1) << testing::PrintToString(log.Lines());
    store.reset();
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->GetText("PlayerCar"), std::string(20000, 'c'));
    EXPECT_EQ(reopened->GetInt("TotalEarning"), 200);
    EXPECT_EQ(reopened->GetInt("Level"), 1);
}

TEST(SqliteStore, WritesStayWhileTheCheckpointThreadRuns) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    constexpr int kKeys = 50;
    constexpr int kRounds = 40;
    // Long enough texts that the values span many pages, so a checkpoint shows in the file size.
    const auto text = [](int round) {
        return "round " + std::to_string(round) + std::string(200, '.');
    };
    {
        // With an interval of one millisecond, checkpoints fall between the writes and run
        // alongside them.
        auto store = SqliteStore::Open(path, std::chrono::milliseconds(1));
        // Measured before the first value is written, so any later growth of the main file comes
        // from a checkpoint.
        const auto emptySize = fs::file_size(path);
        for (int round = 0; round < kRounds; ++round) {
            for (int key = 0; key < kKeys; ++key) {
                store->SetInt("Int" + std::to_string(key), round * 1000 + key);
                store->SetText("Text" + std::to_string(key), text(round));
            }
        }
        // Only a checkpoint grows the main file; wait for one without timing it.
        for (int i = 0; i < 10000 && fs::file_size(path) == emptySize; ++i) {
            // Keeps giving the log something new to fold in, so that a checkpoint has work to do.
            // The loop gives up after 10000 rounds of at least a millisecond each, about ten
            // seconds.
            store->SetInt("Tick", i);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(fs::file_size(path), emptySize) << "no checkpoint reached the file";
        // The rounds wrote no negative numbers, so from key 1 on these values cannot be leftovers.
        // They are written just before closing, when a checkpoint may be under way.
        for (int key = 0; key < kKeys; ++key) store->SetInt("Int" + std::to_string(key), -key);
    }
    // Closing folds the log into the file: a copy of the file alone holds every last value.
    const std::string copy = dir / "copy.db";
    // Only the main file is copied, without any -wal beside it, so a value that was still in the
    // log would be missing from the copy.
    fs::copy_file(path, copy);
    for (const std::string& opened : {path, copy}) {
        auto store = SqliteStore::Open(opened);
        for (int key = 0; key < kKeys; ++key) {
            EXPECT_EQ(store->GetInt("Int" + std::to_string(key)), -key) << opened;
            // Rounds count from 0, so the last text written for each key is that of round 39.
            EXPECT_EQ(store->GetText("Text" + std::to_string(key)), text(kRounds - 1)) << opened;
        }
    }
}

}  // namespace
}  // namespace wf
