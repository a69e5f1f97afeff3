#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace wf {

/// Folds a save file's write-ahead log back into it from a thread of its own, so that no write
/// made during a frame ever waits for a checkpoint. Each run opens its own connection by path
/// and never blocks a writer (passive checkpoint).
class WalCheckpointer {
  public:
    /// Starts the thread: one checkpoint every interval, and one more when destroyed.
    WalCheckpointer(std::string path, std::chrono::milliseconds interval);
    /// Runs the last checkpoint and joins the thread.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Why checkpoints began to fail, once per run of failures, else "". The log is main-thread
    /// only, so the store asks and writes it.
    std::string TakeFailure();

  private:
    void Run();
    void CheckpointOnce();

    const std::string path_;
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool failing_ = false;
    std::string failure_;
    // Last, so the thread starts only once everything it reads exists.
    std::thread thread_;
};

}  // namespace wf
