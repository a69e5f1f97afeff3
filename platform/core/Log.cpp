/*
 * Sends each line to stderr, the open file and the capture, all held in one state shared by the
 * whole process. Each target is switched on its own, so quiet mode affects neither the file nor
 * the capture.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace wf {

namespace {
struct LogState {
    std::ofstream file;
    bool quiet = false;
    Log::Capture capture;
    std::vector<std::string> warnings;
};
LogState& State() {
    // Built on the first call, so logging also works while other globals are still being
    // constructed.
    static LogState state;
    return state;
}
}  // namespace

void Log::Line(std::string_view line) {
    LogState& s = State();
    if (!s.quiet) {
        std::cerr << line << '\n';
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        // Flushed line by line, so a crash does not lose what was logged before it.
        s.file.flush();
    }
    if (s.capture) {
        s.capture(line);
    }
}

void Log::Warning(std::string_view line) {
    LogState& s = State();
    s.warnings.emplace_back(line);
    // A quiet run still owes the player this line: it goes to stderr regardless.
    if (s.quiet) std::cerr << line << '\n';
    Line(line);
}

const std::vector<std::string>& Log::Warnings() {
    return State().warnings;
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    // An ofstream that is already open refuses a second open.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

Log::Capture Log::SetCapture(Capture capture) {
    Capture previous = std::move(State().capture);
    State().capture = std::move(capture);
    return previous;
}

}  // namespace wf
