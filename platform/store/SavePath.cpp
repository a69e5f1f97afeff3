/*
 * Picks the default place for the save and judges whether a given path can hold one. Both only
 * look: they read the environment or file status and create nothing. A path with nothing at it is
 * judged by its nearest existing ancestor.
 */
#include "platform/store/SavePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wf {

namespace {
namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        default:
            return "not a regular file";
    }
}
}  // namespace

std::string DefaultSavePath() {
    // An unset variable gives an empty path, which is not absolute, so HOME is tried next.
    const fs::path dataHome = Env("XDG_DATA_HOME");
    if (dataHome.is_absolute()) return (dataHome / "wreckfield" / "save.db").string();
    const std::string home = Env("HOME");
    if (!home.empty())
        return (fs::path(home) / ".local" / "share" / "wreckfield" / "save.db").string();
    return "./wreckfield-save.db";
}

std::string WhyNotASaveFile(const std::string& path) {
    if (path.empty()) return "no path was given";
    std::error_code error;
    // Follows links, so a dangling one counts as nothing there yet.
    const fs::file_type type = fs::status(path, error).type();
    if (type == fs::file_type::regular) return "";
    if (type != fs::file_type::not_found) return "it is " + KindOf(type);
    // Nothing there yet: the folders for it are made at open, so only the nearest thing that
    // exists above it must be a folder.
    for (fs::path above = fs::path(path).parent_path(); !above.empty();
         above = above.parent_path()) {
        // For /a/b/save.db with only /a present, /a/b is not found, then /a is a folder and the
        // path passes.
        const fs::file_type aboveType = fs::status(above, error).type();
        if (aboveType == fs::file_type::directory) return "";
        if (aboveType != fs::file_type::not_found) return above.string() + " is not a folder";
        // The root is its own parent, so without this the loop would not end.
        if (above == above.parent_path()) break;
    }
    return "";
}

}  // namespace wf
