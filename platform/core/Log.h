#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

/// The game's log: plain lines, no levels. Lines go to stderr and, when opened, to a file too.
/// Tests install a capture to read what was written.
class Log {
  public:
    using Capture = std::function<void(std::string_view line)>;

    /// Writes one line. Safe from the main thread only, like the rest of the game.
    static void Line(std::string_view line);

    /// Writes one line that the player must not miss (a save kept aside, changes not written,
    /// cars capped): it reaches stderr even when quiet, and is kept for the run's report.
    static void Warning(std::string_view line);
    /// The warnings written since the process started, oldest first.
    static const std::vector<std::string>& Warnings();

    /// Also appends every line to this file; an empty path closes it. Returns false if unopenable.
    static bool OpenFile(const std::string& path);

    /// Silences stderr (headless runs that print JSON on stdout keep stderr quiet with this).
    static void SetQuiet(bool quiet);

    /// Installs a capture that sees every line; returns the previous one.
    static Capture SetCapture(Capture capture);
};

}  // namespace wf
