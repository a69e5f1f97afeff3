#pragma once

#include <memory>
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
    static Opened Open(const std::string& path);

    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    /// One autocommit statement; false with error set when it fails.
    bool Write(const std::string& key, const SavedValue& value, std::string& error);
    /// Every entry in one transaction, to catch up after failed writes.
    bool WriteAll(const MemoryStore::Entries& entries, std::string& error);
    /// True once the path no longer names the file this connection writes (removed, replaced).
    bool HasMoved() const;

  private:
    struct Impl;
    explicit SqliteFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
