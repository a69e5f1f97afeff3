#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace wf::test {

/// Collects every log line written while it lives, then puts the previous capture back.
class LogCapture {
  public:
    LogCapture()
        : previous_(Log::SetCapture([this](std::string_view line) { lines_.emplace_back(line); })) {
    }
    ~LogCapture() { Log::SetCapture(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    /// Forgets what was collected so far, to look only at what comes next.
    void Clear() { lines_.clear(); }

    /// How many lines contain every one of the given parts.
    int CountWith(std::initializer_list<std::string_view> parts) const {
        int count = 0;
        for (const std::string& line : lines_) {
            bool all = true;
            for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
            count += all ? 1 : 0;
        }
        return count;
    }

  private:
    std::vector<std::string> lines_;
    Log::Capture previous_;
};

}  // namespace wf::test
