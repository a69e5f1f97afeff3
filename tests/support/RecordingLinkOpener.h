#pragma once

#include <string>
#include <vector>

#include "platform/scene/ServiceTable.h"
#include "platform/services/LinkOpener.h"

namespace wf::test {

/// Installs, as the link opener of `services`, one that records what it would start instead of
/// starting it.
class RecordingLinkOpener {
  public:
    explicit RecordingLinkOpener(ServiceTable& services, bool headless = false) {
        services.Emplace<LinkOpener>(
            [this](const std::vector<std::string>& argv) {
                started_.push_back(argv);
                return true;
            },
            headless);
    }
    RecordingLinkOpener(const RecordingLinkOpener&) = delete;
    RecordingLinkOpener& operator=(const RecordingLinkOpener&) = delete;

    /// The argument lists of every program that would have started, in order.
    const std::vector<std::vector<std::string>>& Started() const { return started_; }
    /// The link each of them was handed (its last argument), in order.
    std::vector<std::string> Links() const {
        std::vector<std::string> links;
        for (const auto& argv : started_) links.push_back(argv.back());
        return links;
    }
    void Clear() { started_.clear(); }

  private:
    std::vector<std::vector<std::string>> started_;
};

}  // namespace wf::test
