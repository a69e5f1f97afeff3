/*
 * Turns each change to a saved value into one step of a queue, and tries to write the whole queue
 * in a single transaction. Reads take the file's value, or the last one seen if the file gives no
 * answer, and lay the queued changes on top. A failed write keeps the queue for the next change or
 * for closing, while the remembered values move on only after a commit. A store that opened
 * without a file uses those remembered values as its whole storage. The checkpointer works by path
 * on its own thread and shares no state with the code here except its failure text.
 */
#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "platform/store/SaveFileAside.h"
#include "platform/store/SavePath.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/WalCheckpointer.h"

namespace wf {

namespace {
// A negative number brings its own sign from to_string, so only the others get one: 5 gives "+5",
// 0 gives "+0", -5 gives "-5".
std::string Signed(long long amount) {
    return (amount < 0 ? "" : "+") + std::to_string(amount);
}

std::string Shown(const SavedValue& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    return "\"" + std::get<std::string>(value) + "\"";
}
}  // namespace

SqliteStore::SqliteStore(std::string path, MemoryStore::Entries entries,
                         std::unique_ptr<SqliteFile> file,
                         std::chrono::milliseconds checkpointInterval,
                         std::chrono::milliseconds lockWait)
    : path_(std::move(path)),
      lockWait_(lockWait),
      file_(std::move(file)),
      seen_(std::move(entries)) {
    // Reads path_, because path has already been moved from. No later step creates a checkpointer,
    // so a store built without a file stays in memory until it ends.
    if (file_) checkpointer_ = std::make_unique<WalCheckpointer>(path_, checkpointInterval);
}

std::unique_ptr<SqliteStore> SqliteStore::InMemory(const std::string& path) {
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(path, {}, nullptr, kCheckpointInterval, kLockWait));
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path,
                                               std::chrono::milliseconds checkpointInterval,
                                               std::chrono::milliseconds lockWait) {
    // Checked before anything touches the path, so that a folder or device is neither opened as a
    // database nor moved aside as a damaged save.
    const std::string notASave = WhyNotASaveFile(path);
    if (!notASave.empty()) {
        Log::Warning("Saved store: cannot use " + path + " (not a save file: " + notASave +
                     "); changes not written: progress lives only for this run.");
        return InMemory(path);
    }
    SqliteFile::Opened opened = SqliteFile::Open(path, lockWait);
    if (opened.trouble == SqliteFile::Trouble::Damaged) {
        const AsideResult aside = KeepSaveFileAside(path, UtcStamp());
        if (!aside.moved) {
            Log::Warning("Saved store: " + path + " is unreadable (" + opened.reason +
                         ") and could not be kept aside (" + aside.error +
                         "); it is left as it is; changes not written: progress lives only for "
                         "this run.");
            return InMemory(path);
        }
        Log::Warning("Saved store: save kept aside: " + path + " was unreadable (" + opened.reason +
                     "); it is now " + aside.asidePath + " and the game starts from defaults.");
        // With the damaged file moved away the path is free, so this second open can start a new
        // file. Any trouble it meets is caught by the next check and ends in memory, not in
        // another move.
        opened = SqliteFile::Open(path, lockWait);
    }
    if (opened.trouble != SqliteFile::Trouble::None) {
        Log::Warning("Saved store: cannot use " + path + " (" + opened.reason +
                     "); changes not written: progress lives only for this run.");
        return InMemory(path);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(
        path, std::move(opened.entries), std::move(opened.file), checkpointInterval, lockWait));
}

SqliteStore::~SqliteStore() {
    std::string error;
    std::optional<SavedSum> unused;
    // One last try for the queue. It comes before the checkpointer is stopped, so that the final
    // checkpoint can cover what is written here.
    if (HasFile() && !waiting_.empty() && !WriteWaiting(unused, error)) {
        Log::Warning("Saved store: closing with changes not written to " + path_ + " (" + error +
                     "); they are lost: " + WaitingText() + ".");
    }
    // The checkpointer's last run needs the file as the main connection left it, so it goes
    // first; the main connection then closes last and folds in what remains.
    checkpointer_.reset();
    file_.reset();
}

std::optional<SavedValue> SqliteStore::Find(const std::string& key) const {
    std::optional<SavedValue> now;
    if (const auto seen = seen_.find(key); seen != seen_.end()) now = seen->second;
    std::string error;
    // Another game may have written since: the file, when it answers, is what counts.
    if (file_ && file_->Read(key, now, error) && now) seen_.insert_or_assign(key, *now);
    return WithWaiting(key, std::move(now));
}

void SqliteStore::Store(const std::string& key, SavedValue value) {
    Commit({key, std::move(value), 0});
}

SavedSum SqliteStore::Add(const std::string& key, long long delta) {
    return Commit({key, std::nullopt, delta});
}

SavedSum SqliteStore::Commit(const Change& change) {
    SavedSum sum;
    // Asks HasFile() and not file_, which can be null for a while after a failed reopen. Such a
    // store must go on queueing changes; treating it as memory-only would never write them.
    if (!HasFile()) {
        seen_.insert_or_assign(change.key, After(change, Find(change.key), &sum));
        return sum;
    }
    ReportCheckpointFailure();
    // Queued before writing, so that older refused changes go to the file first and this one is
    // applied on top of them.
    waiting_.push_back(change);
    std::optional<SavedSum> latest;
    std::string error;
    if (WriteWaiting(latest, error)) {
        if (failing_) Log::Line("Saved store: writing to " + path_ + " works again; all is saved.");
        failing_ = false;
        // This change was queued last, so the last sum computed is its own.
        return latest.value_or(sum);
    }
    if (!failing_) {
        Log::Warning("Saved store: changes not written to " + path_ + " (cannot write " +
                     change.key + ": " + error +
                     "); they are kept for this run and written with the next change.");
    }
    failing_ = true;
    // The sum as this run sees it: what the file held last plus every change still waiting.
    waiting_.pop_back();
    After(change, Find(change.key), &sum);
    waiting_.push_back(change);
    return sum;
}

// The one rule for applying a change, used for the file, for memory and for the queue alike. A
// value to set ignores what was there and leaves sum untouched.
SavedValue SqliteStore::After(const Change& change, const std::optional<SavedValue>& now,
                              SavedSum* sum) const {
    if (change.value) return *change.value;
    const SavedSum added = Sum(change.key, now, change.delta);
    if (sum) *sum = added;
    return added.after;
}

std::optional<SavedValue> SqliteStore::WithWaiting(const std::string& key,
                                                   std::optional<SavedValue> now) const {
    for (const Change& change : waiting_) {
        if (change.key == key) now = After(change, now, nullptr);
    }
    return now;
}

// All or nothing: on failure the queue and refill_ stay as they were, so the next call replays
// everything. latest means something only when this returns true.
bool SqliteStore::WriteWaiting(std::optional<SavedSum>& latest, std::string& error) {
    if (!ReachFile(error) || !file_->Begin(error)) return false;
    staged_.clear();
    written_.clear();
    // The refill must come before the queue. If 10 was last seen and +5 waits, the addition then
    // finds 10 in the new file and not a missing key.
    bool ok = !refill_ || RefillNewFile(error);
    for (const Change& change : waiting_) {
        SavedSum sum;
        // After the first failure the remaining changes are skipped, since the transaction will be
        // rolled back anyway.
        ok = ok && ApplyInFile(change, sum, error);
        latest = sum;
    }
    ok = ok && file_->Commit(error);
    if (!ok) {
        file_->Rollback();
        return false;
    }
    // Waits for the commit, so that a rolled-back value never passes for one the file holds.
    for (auto& [key, value] : staged_) seen_.insert_or_assign(key, std::move(value));
    // Only now is each addition safe on disk: these lines are what a run may count on.
    for (const std::string& line : written_) Log::Line(line);
    waiting_.clear();
    refill_ = false;
    return true;
}

// Reads inside the transaction, so several changes to one key build on each other: 10 in the file
// with +5 and +3 queued becomes 15, then 18.
bool SqliteStore::ApplyInFile(const Change& change, SavedSum& sum, std::string& error) {
    std::optional<SavedValue> now;
    if (!file_->Read(change.key, now, error)) return false;
    SavedValue value = After(change, now, &sum);
    if (!file_->Write(change.key, value, error)) return false;
    staged_.insert_or_assign(change.key, std::move(value));
    if (!change.value) {
        // Logs the real difference between the two totals, not the delta asked for. Widening first
        // keeps that subtraction from overflowing int.
        written_.push_back("Saved store: " + change.key + " " +
                           Signed(static_cast<long long>(sum.after) - sum.before) +
                           " written (now " + std::to_string(sum.after) + ").");
    }
    return true;
}

bool SqliteStore::RefillNewFile(std::string& error) {
    // Whatever another game already put in the new file stays; the rest is what this run saw.
    for (const auto& [key, value] : seen_) {
        std::optional<SavedValue> now;
        if (!file_->Read(key, now, error)) return false;
        if (!now && !file_->Write(key, value, error)) return false;
    }
    return true;
}

// Runs before every transaction. On systems where an open file can be deleted, writes to the old
// handle would still succeed and be lost with it, hence the check for a move.
bool SqliteStore::ReachFile(std::string& error) {
    if (file_ && file_->HasMoved()) {
        Log::Line("Saved store: " + path_ +
                  " was removed or replaced while the game ran; writing every value anew there.");
        file_.reset();
        // Stays set until a commit succeeds, so a failed reopen or refill is tried again in full.
        refill_ = true;
    }
    if (file_) return true;
    SqliteFile::Opened opened = SqliteFile::Open(path_, lockWait_);
    // A file that cannot be opened here is not moved aside as it is in Open; the changes wait and
    // the path is tried again with the next one.
    if (!opened.file) {
        error = opened.reason;
        return false;
    }
    file_ = std::move(opened.file);
    return true;
}

// Lists the queue oldest first, for example: coins +5, level = 3.
std::string SqliteStore::WaitingText() const {
    std::string text;
    for (const Change& change : waiting_) {
        text += (text.empty() ? "" : ", ") + change.key +
                (change.value ? " = " + Shown(*change.value) : " " + Signed(change.delta));
    }
    return text;
}

void SqliteStore::ReportCheckpointFailure() {
    // Needs a checkpointer, so Commit calls this only after its HasFile() check.
    const std::string failure = checkpointer_->TakeFailure();
    if (!failure.empty()) Log::Line("Saved store: " + failure + ".");
}

}  // namespace wf
