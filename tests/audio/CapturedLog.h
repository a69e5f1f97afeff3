#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace wf::test {

/// Collects the log lines written while it lives, then puts the previous capture back.
class CapturedLog {
  public:
    CapturedLog()
        : previous_(Log::SetCapture([this](std::string_view line) { lines_.emplace_back(line); })) {
    }
    ~CapturedLog() { Log::SetCapture(std::move(previous_)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    Log::Capture previous_;
};

}  // namespace wf::test
