#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "platform/store/SaveFileAside.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/WalCheckpointer.h"

namespace wf {

SqliteStore::SqliteStore(std::string path, MemoryStore::Entries entries,
                         std::unique_ptr<SqliteFile> file,
                         std::chrono::milliseconds checkpointInterval)
    : MemoryStore(std::move(entries)), path_(std::move(path)), file_(std::move(file)) {
    if (file_) checkpointer_ = std::make_unique<WalCheckpointer>(path_, checkpointInterval);
}

std::unique_ptr<SqliteStore> SqliteStore::InMemory(const std::string& path) {
    return std::unique_ptr<SqliteStore>(new SqliteStore(path, {}, nullptr, kCheckpointInterval));
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path,
                                               std::chrono::milliseconds checkpointInterval) {
    SqliteFile::Opened opened = SqliteFile::Open(path);
    if (opened.trouble == SqliteFile::Trouble::Damaged) {
        const AsideResult aside = KeepSaveFileAside(path, UtcStamp());
        if (!aside.moved) {
            Log::Line("Saved store: " + path + " is unreadable (" + opened.reason +
                      ") and could not be kept aside (" + aside.error +
                      "); it is left as it is and progress lives only for this run.");
            return InMemory(path);
        }
        Log::Line("Saved store: " + path + " was unreadable (" + opened.reason +
                  "); it was kept aside as " + aside.asidePath +
                  " and the game starts from defaults.");
        opened = SqliteFile::Open(path);
    }
    if (opened.trouble != SqliteFile::Trouble::None) {
        Log::Line("Saved store: cannot use " + path + " (" + opened.reason +
                  "); progress lives only for this run.");
        return InMemory(path);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(
        path, std::move(opened.entries), std::move(opened.file), checkpointInterval));
}

SqliteStore::~SqliteStore() {
    std::string error;
    if (HasFile() && behind_ && !CatchUp(error)) {
        Log::Line("Saved store: closing with changes not written to " + path_ + " (" + error +
                  "); they are lost.");
    }
    // The checkpointer's last run needs the file as the main connection left it, so it goes
    // first; the main connection then closes last and folds in what remains.
    checkpointer_.reset();
    file_.reset();
}

void SqliteStore::Store(const std::string& key, SavedValue value) {
    const SavedValue* old = Find(key);
    const bool unchanged = old && *old == value;
    MemoryStore::Store(key, std::move(value));
    if (!HasFile() || (unchanged && !behind_)) return;
    ReportCheckpointFailure();
    std::string error;
    if (Save(key, error)) {
        if (failing_) Log::Line("Saved store: writing to " + path_ + " works again; all is saved.");
        failing_ = false;
        behind_ = false;
        return;
    }
    if (!failing_) {
        Log::Line("Saved store: cannot write " + key + " to " + path_ + " (" + error +
                  "); values are kept for this run and written again with the next change.");
    }
    failing_ = true;
    behind_ = true;
}

bool SqliteStore::Save(const std::string& key, std::string& error) {
    if (file_ && file_->HasMoved()) {
        Log::Line("Saved store: " + path_ +
                  " was removed or replaced while the game ran; writing every value anew there.");
        file_.reset();
        behind_ = true;
    }
    if (behind_) return CatchUp(error);
    return file_->Write(key, *Find(key), error);
}

bool SqliteStore::CatchUp(std::string& error) {
    if (!file_) {
        // Whatever a new file at the path holds, the cache is what this run has seen last.
        SqliteFile::Opened opened = SqliteFile::Open(path_);
        if (!opened.file) {
            error = opened.reason;
            return false;
        }
        file_ = std::move(opened.file);
    }
    return file_->WriteAll(All(), error);
}

void SqliteStore::ReportCheckpointFailure() {
    const std::string failure = checkpointer_->TakeFailure();
    if (!failure.empty()) Log::Line("Saved store: " + failure + ".");
}

}  // namespace wf
