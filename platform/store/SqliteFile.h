#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/MemoryStore.h"

namespace wf {

/// One checked connection to a save file, owned by the file store. Main thread only.
class SqliteFile {
  public:
    /// Damaged files are to be kept aside and replaced; unavailable ones are left alone.
    enum class Trouble { None, Damaged, Unavailable };

    struct Opened {
        std::unique_ptr<SqliteFile> file;  ///< Set only when trouble is None.
        MemoryStore::Entries entries;      ///< Everything the file held.
        Trouble trouble = Trouble::None;
        std::string reason;  ///< Why the file cannot be used, for the log.
    };

    /// Opens or creates the file and its folders, checks it, reads it in full and leaves it in
    /// WAL mode without automatic checkpoints. A file that fails a check is not changed.
    /// lockWait is how long a read or a write waits for another game's write to end.
    static Opened Open(const std::string& path, std::chrono::milliseconds lockWait);

    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    /// The value as the file holds it now (nullopt when absent); false with error set when the
    /// file cannot be read. A value no game wrote reads as its text.
    bool Read(const std::string& key, std::optional<SavedValue>& value, std::string& error);
    /// One statement: on its own it commits at once; between Begin and Commit it waits for them.
    bool Write(const std::string& key, const SavedValue& value, std::string& error);
    /// Starts a transaction that holds the write lock from its first statement.
    bool Begin(std::string& error);
    bool Commit(std::string& error);
    /// Ends an open transaction, if any, leaving the file as it was before Begin.
    void Rollback();
    /// True once the path no longer names the file this connection writes (removed, replaced).
    bool HasMoved() const;

  private:
    struct Impl;
    explicit SqliteFile(std::unique_ptr<Impl> impl);
    bool Run(const char* sql, std::string& error);
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
