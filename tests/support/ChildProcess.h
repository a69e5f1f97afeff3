#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace wf::test {

/// How a child process ended.
struct Ended {
    bool exited = false;  ///< false: killed by a signal (or never started)
    int code = -1;        ///< exit code when exited, else the signal
};

/// Starts program with args, its stdout and stderr going to the given files (created anew).
/// Returns the process id, or -1 when it could not start.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::string& outPath, const std::string& errPath) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

inline Ended Decode(int status) {
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

/// Waits for the child to end.
inline Ended Wait(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return {};
    return Decode(status);
}

/// Waits at most `limit` for the child to end, then kills it: a hung child fails its test
/// instead of hanging the run. timedOut tells which happened.
inline Ended WaitAtMost(pid_t pid, std::chrono::milliseconds limit, bool& timedOut) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    timedOut = false;
    while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            return Wait(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pid > 0 ? Decode(status) : Ended{};
}

}  // namespace wf::test
