#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/MemoryStore.h"

namespace wf {

class SqliteFile;
class WalCheckpointer;

/// The saved store the game runs on: a SQLite file that other games may share. Every read asks
/// the file for the value as stored now, and every change is one transaction on that value, so
/// two games on one save both keep what they earn. Nothing here ever stops the game: a change
/// the file refuses is warned about, kept for this run and written with the next one.
class SqliteStore final : public SavedStore {
  public:
    static constexpr std::chrono::milliseconds kCheckpointInterval{3000};
    static constexpr std::chrono::milliseconds kLockWait{2000};

    /// Opens or creates the file at path, creating its folders. A damaged regular file is kept
    /// aside as <path>.corrupt-<UTC time> and the store starts empty; a path that is no save
    /// file (a folder, a device...) is left alone, and then, as when no file can be used at
    /// all, values live in memory for this run only. checkpointInterval is for tests that want
    /// the checkpoint thread busy; lockWait bounds each wait for another game's write.
    static std::unique_ptr<SqliteStore> Open(
        const std::string& path, std::chrono::milliseconds checkpointInterval = kCheckpointInterval,
        std::chrono::milliseconds lockWait = kLockWait);

    /// Writes any change still waiting, runs a last checkpoint and closes the file.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// False when the store fell back to memory at open, so progress ends with the run.
    bool HasFile() const { return checkpointer_ != nullptr; }

    /// Every key with its value as this run last saw it in the file, in key order.
    const MemoryStore::Entries& All() const { return seen_; }

  protected:
    std::optional<SavedValue> Find(const std::string& key) const override;
    void Store(const std::string& key, SavedValue value) override;
    SavedSum Add(const std::string& key, long long delta) override;

  private:
    // One change as the game asked for it: a value to set, else a delta to add.
    struct Change {
        std::string key;
        std::optional<SavedValue> value;
        long long delta = 0;
    };

    SqliteStore(std::string path, MemoryStore::Entries entries, std::unique_ptr<SqliteFile> file,
                std::chrono::milliseconds checkpointInterval, std::chrono::milliseconds lockWait);
    static std::unique_ptr<SqliteStore> InMemory(const std::string& path);

    SavedSum Commit(const Change& change);
    SavedValue After(const Change& change, const std::optional<SavedValue>& now,
                     SavedSum* sum) const;
    std::optional<SavedValue> WithWaiting(const std::string& key,
                                          std::optional<SavedValue> now) const;
    bool WriteWaiting(std::optional<SavedSum>& latest, std::string& error);
    bool ApplyInFile(const Change& change, SavedSum& sum, std::string& error);
    bool RefillNewFile(std::string& error);
    bool ReachFile(std::string& error);
    std::string WaitingText() const;
    void ReportCheckpointFailure();

    std::string path_;
    std::chrono::milliseconds lockWait_;
    std::unique_ptr<SqliteFile> file_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // exists exactly when a file was opened
    mutable MemoryStore::Entries seen_;  // each key as last read from or written to the file
    std::vector<Change> waiting_;        // changes the file refused so far, oldest first
    MemoryStore::Entries staged_;        // values written in the open transaction
    std::vector<std::string> written_;   // additions of the open transaction, for the log
    bool refill_ = false;                // the file at the path is new: give it every value
    bool failing_ = false;               // the last write failed; its streak has been logged once
};

}  // namespace wf
