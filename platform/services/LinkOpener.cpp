/*
 * Checks a link and hands it to the desktop's opener without making the game wait for the browser.
 * Open stops at once when headless, then asks Refusal for a reason not to proceed, and only then
 * calls the launcher, which is Spawn unless another was given. Spawn forks twice, so the program
 * is not left as the game's child, and learns through a pipe whether the exec worked. Failures are
 * logged and returned as false.
 */
#include "platform/services/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"

namespace wf {

namespace {

constexpr const char* kOpener = "xdg-open";

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as not set.
    return value && *value;
}

/// Offscreen and dummy video drivers are how windowless runs and tests render.
bool DisplayPresent() {
    // Looked at first, because a windowless run may still inherit DISPLAY from the desktop it was
    // started on.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

bool Printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Leaves out the space (0x20) and DEL (0x7f). The cast matters where char is signed, as bytes
    // from 0x80 up would otherwise be negative.
    return u > 0x20 && u < 0x7f;
}

/// The link as it may go into a log line: anything unprintable as \xNN.
std::string Shown(std::string_view url) {
    std::string shown;
    for (const char c : url) {
        if (Printable(c)) {
            shown += c;
            continue;
        }
        // An escape takes four characters and a terminator, as in "\x0a" for a line feed, so a
        // link cannot break its log line in two.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
        shown += escaped;
    }
    return shown;
}

bool SchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return lower;
}

/// "" when `authority` (between "//" and the path) names a host with at most a numeric port.
std::string AuthorityProblem(std::string_view authority) {
    // Drops any user part, so "user@host:80" is judged as "host:80".
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host holds colons itself, so the port is sought only after the bracket:
    // "[::1]:8080" splits into "[::1]" and ":8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its host has no closing ']'";
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
        if (!port.empty() && port.front() != ':') return "its host is followed by more than a port";
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon);
    }
    if (host.empty() || host == "[]") return "it names no host";
    // Removes the colon. With nothing after it, as in "host:", the digit check below passes on an
    // empty port.
    if (!port.empty()) port.remove_prefix(1);
    if (!std::all_of(port.begin(), port.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return "its port is not a number";
    return "";
}

bool SpawnFailed(const std::string& program, const std::string& why) {
    Log::Line("LinkOpener: cannot start " + program + ": " + why);
    return false;
}

/// In the forked child: starts the program in a grandchild and leaves at once, so that the
/// program is nobody's child to reap. Only calls that are safe after a fork.
[[noreturn]] void RunDetached(const std::vector<char*>& args, int report) {
    const pid_t opener = fork();
    if (opener == 0) {
        // A session of its own keeps the program from receiving signals meant for the game's
        // terminal.
        setsid();
        // The game's own files, sockets and devices are none of the browser's business.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        // Returns only on failure. Descriptors were marked close-on-exec rather than closed, so
        // the report pipe is still open to carry the error.
        execvp(args[0], args.data());
        const int error = errno;
        (void)!write(report, &error, sizeof error);
        // _exit skips the exit handlers and buffered output copied from the game, which would
        // otherwise run or be written twice.
        _exit(127);
    }
    _exit(opener > 0 ? 0 : 1);
}

bool ExitedCleanly(pid_t child) {
    int status = 0;
    pid_t waited = 0;
    do {
        // Also reaps the child, so no zombie stays behind; a signal during the wait only repeats
        // it.
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// True when exactly `size` bytes arrived before the other end closed.
bool ReadAll(int fd, void* into, std::size_t size) {
    ssize_t got = 0;
    do {
        // A read of 0 means the pipe closed unwritten. One read is enough, as a write as small as
        // an int reaches a pipe whole.
        got = read(fd, into, size);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(size);
}

}  // namespace

LinkOpener::LinkOpener() : launch_(&LinkOpener::Spawn), headless_(!DisplayPresent()) {}

LinkOpener::LinkOpener(Launcher launch, bool headless)
    : launch_(std::move(launch)), headless_(headless) {}

std::string LinkOpener::Refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (!std::all_of(url.begin(), url.end(), Printable))
        return "it holds a space, a control character or a byte outside ASCII";
    const std::size_t colon = url.find(':');
    const std::string_view scheme = url.substr(0, colon);
    if (colon == std::string_view::npos || scheme.empty() ||
        !std::isalpha(static_cast<unsigned char>(scheme.front())) ||
        !std::all_of(scheme.begin(), scheme.end(), SchemeChar))
        return "it has no scheme";
    const std::string lower = Lower(scheme);
    if (lower != "http" && lower != "https")
        return "its scheme \"" + std::string(scheme) + "\" is neither http nor https";
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return "it names no host";
    rest.remove_prefix(2);
    // The authority ends at the first "/", "?" or "#", or at the end of the link when there is
    // none.
    return AuthorityProblem(rest.substr(0, rest.find_first_of("/?#")));
}

bool LinkOpener::Open(std::string_view url) const {
    if (headless_) return false;
    const std::string refusal = Refusal(url);
    if (!refusal.empty()) {
        Log::Line("LinkOpener: not opening \"" + Shown(url) + "\": " + refusal);
        return false;
    }
    // The link travels as one argument with no shell between, so characters such as "&" keep their
    // plain meaning.
    return launch_({kOpener, std::string(url)});
}

bool LinkOpener::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv, which outlives them here. The array is built before the fork
    // because allocating in the child could deadlock on a lock held by another thread.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The opener reports a failed exec through the pipe; a successful one closes it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return SpawnFailed(argv[0], std::strerror(errno));
    const pid_t middle = fork();
    if (middle == 0) RunDetached(args, report[1]);
    // The parent must drop its write end first, or the read below would never see the pipe close.
    close(report[1]);
    const bool forked = middle > 0 && ExitedCleanly(middle);
    int error = 0;
    // Waits until the exec either closes the pipe or reports an errno, not until the program ends.
    const bool execFailed = ReadAll(report[0], &error, sizeof error);
    close(report[0]);
    if (!forked) return SpawnFailed(argv[0], "the process could not be forked");
    if (execFailed) return SpawnFailed(argv[0], std::strerror(error));
    return true;
}

}  // namespace wf
