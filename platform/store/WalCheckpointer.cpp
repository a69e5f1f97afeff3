#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace wf {

WalCheckpointer::WalCheckpointer(std::string path, std::chrono::milliseconds interval)
    : path_(std::move(path)), interval_(interval), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::string WalCheckpointer::TakeFailure() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::string());
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    // The last run starts only after the stop was seen, so it covers every write made before
    // the store began to close.
    bool last = false;
    while (!last) {
        wake_.wait_for(lock, interval_, [this] { return stopping_; });
        last = stopping_;
        lock.unlock();
        CheckpointOnce();
        lock.lock();
    }
}

void WalCheckpointer::CheckpointOnce() {
    // A connection per run follows the path: after the store writes a new file there, the
    // next checkpoint reaches it without being told.
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The pragma, unlike the bare C call, first reads the file, so a fresh connection knows it
    // is in WAL mode and really checkpoints.
    if (code == SQLITE_OK) {
        code = sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }
    // Busy means the file is being recovered or checkpointed by someone else: the next run goes on.
    const bool failed = code != SQLITE_OK && code != SQLITE_BUSY;
    const std::string reason =
        failed ? std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) : std::string();
    sqlite3_close(db);
    const std::lock_guard lock(mutex_);
    if (failed && !failing_) failure_ = "checkpoint of " + path_ + " failed: " + reason;
    failing_ = failed;
}

}  // namespace wf
