/*
 * Writes each event to the log and, when a path is set, appends it to that file as JSON.
 */
#include "platform/services/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace wf {

namespace {
std::string& Path() {
    // Built on first use, so SetFile and Record do not depend on the order in which statics are
    // initialised.
    static std::string path;
    return path;
}

void Append(const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    // Output is buffered, so a full disk may show only at the flush; testing the stream earlier
    // could miss it.
    out.flush();
    if (!out) Log::Line("Analytics: cannot append to " + path + "; the event is in the log only");
}

const char* KindName(AnalyticsEvent kind) {
    switch (kind) {
        case AnalyticsEvent::LevelStarted:
            return "LevelStarted";
        case AnalyticsEvent::LevelCompleted:
            return "LevelCompleted";
        case AnalyticsEvent::LevelFailed:
            return "LevelFailed";
    }
    return "Unknown";
}
}  // namespace

void Analytics::Record(AnalyticsEvent kind, std::string_view first, std::string_view second) {
    const std::string name = KindName(kind);
    Log::Line("Analytics " + name + ": " + std::string(first) + ", " + std::string(second));
    if (Path().empty()) return;
    // Gives one line such as {"event":"LevelStarted","texts":["Pause_panel","Paused"]}; line
    // breaks inside a text are escaped.
    const nlohmann::json event = {{"event", name},
                                  {"texts", {std::string(first), std::string(second)}}};
    // Replacing bad UTF-8 keeps a stray byte in a text from throwing out of a button press.
    Append(Path(), event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::SetFile(std::string path) {
    Path() = std::move(path);
}

}  // namespace wf
