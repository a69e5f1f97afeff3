#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/services/LinkOpener.h"

namespace wf::test {

/// Puts an opener in LinkOpener::Current that records what it would start instead of starting
/// it, and puts the previous one back when it goes.
class RecordingLinkOpener {
  public:
    explicit RecordingLinkOpener(bool headless = false)
        : previous_(std::exchange(LinkOpener::Current(),
                                  LinkOpener(
                                      [this](const std::vector<std::string>& argv) {
                                          started_.push_back(argv);
                                          return true;
                                      },
                                      headless))) {}
    ~RecordingLinkOpener() { LinkOpener::Current() = std::move(previous_); }
    RecordingLinkOpener(const RecordingLinkOpener&) = delete;
    RecordingLinkOpener& operator=(const RecordingLinkOpener&) = delete;

    /// The argument lists of every program that would have started, in order.
    const std::vector<std::vector<std::string>>& Started() const { return started_; }

  private:
    std::vector<std::vector<std::string>> started_;
    LinkOpener previous_;
};

}  // namespace wf::test
