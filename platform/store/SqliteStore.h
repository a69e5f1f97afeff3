#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/store/MemoryStore.h"

namespace wf {

class SqliteFile;
class WalCheckpointer;

/// The saved store the game runs on: a SQLite file behind an in-memory cache. Reads never touch
/// the disk; each write goes to the file at once as one statement. Nothing here ever stops the
/// game: every trouble with the file is logged and play goes on from the cache.
class SqliteStore final : public MemoryStore {
  public:
    static constexpr std::chrono::milliseconds kCheckpointInterval{3000};

    /// Opens or creates the file at path, creating its folders. A damaged file is kept aside as
    /// <path>.corrupt-<UTC time> and the store starts empty; when no file can be used at all,
    /// values live in memory for this run only. checkpointInterval is for tests that want the
    /// checkpoint thread busy.
    static std::unique_ptr<SqliteStore> Open(
        const std::string& path,
        std::chrono::milliseconds checkpointInterval = kCheckpointInterval);

    /// Writes anything still unsaved, runs a last checkpoint and closes the file.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// False when the store fell back to memory at open, so progress ends with the run.
    bool HasFile() const { return checkpointer_ != nullptr; }

  protected:
    void Store(const std::string& key, SavedValue value) override;

  private:
    SqliteStore(std::string path, MemoryStore::Entries entries, std::unique_ptr<SqliteFile> file,
                std::chrono::milliseconds checkpointInterval);
    static std::unique_ptr<SqliteStore> InMemory(const std::string& path);

    bool Save(const std::string& key, std::string& error);
    bool CatchUp(std::string& error);
    void ReportCheckpointFailure();

    std::string path_;
    std::unique_ptr<SqliteFile> file_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // exists exactly when a file was opened
    bool behind_ = false;                            // the file lacks some values of the cache
    bool failing_ = false;  // the last write failed; its streak has been logged once
};

}  // namespace wf
