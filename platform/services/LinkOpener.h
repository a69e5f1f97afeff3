#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

/// Opens web links in the desktop's browser by handing them to `xdg-open`. Only http and https
/// links with a host go out; anything else is refused with a log line, since a link from a scene
/// file must never become a local file, a script or a command line. A headless run opens
/// nothing at all. The engine owns one among its services; the game's buttons and the
/// advertising layer reach it there.
class LinkOpener {
  public:
    /// Starts the program argv[0] (looked up on PATH) with argv as its arguments, without a
    /// shell and without waiting for it to finish; true once it is running.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// The system's opener, headless when the process has no display to show a browser on.
    LinkOpener();
    /// An opener that starts programs through `launch` (tests see what would run).
    LinkOpener(Launcher launch, bool headless);

    /// Hands `url` to the opener; true when it was handed over. False and nothing started when
    /// headless (silently) or when the link is refused or the opener cannot start (logged).
    bool Open(std::string_view url) const;

    /// Headless runs say so here (the sim run, on its engine's opener), so that no browser opens
    /// under a batch of matches.
    void SetHeadless(bool headless) { headless_ = headless; }
    bool Headless() const { return headless_; }

    /// "" when `url` may be opened, else why not (for the log line).
    static std::string Refusal(std::string_view url);
    /// The launcher the system opener uses: forks and execs argv detached, so the browser
    /// outlives no zombie of ours; false, with the reason logged, when argv[0] cannot run.
    static bool Spawn(const std::vector<std::string>& argv);

  private:
    Launcher launch_;
    bool headless_ = true;
};

}  // namespace wf
