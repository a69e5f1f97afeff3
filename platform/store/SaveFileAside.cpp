/*
 * Moves a save file and its journals to a name that carries a time stamp. The name is chosen
 * first, free for the file and both journals at once; then the renames run one by one, the save
 * file before its journals. A failed rename comes back as text in the result.
 */
#include "platform/store/SaveFileAside.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace wf {

namespace {
namespace fs = std::filesystem;

// SQLite finds a database's journal by these suffixes, so the aside copy keeps them.
constexpr std::array<const char*, 3> kSuffixes = {"", "-wal", "-shm"};
constexpr int kMaxCounter = 1000;

// Does not follow links, so a dangling link counts as taken; so does a path whose status cannot be
// read.
bool Taken(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string FreeAsideBase(const std::string& path, const std::string& stamp) {
    const std::string base = path + ".corrupt-" + stamp;
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        std::string candidate = counter == 1 ? base : base + "-" + std::to_string(counter);
        bool free = true;
        // One taken journal name rules out the whole candidate, since a rename could replace the
        // file there.
        for (const char* suffix : kSuffixes) free = free && !Taken(candidate + suffix);
        if (free) return candidate;
    }
    return "";
}
}  // namespace

AsideResult KeepSaveFileAside(const std::string& path, const std::string& stamp) {
    AsideResult result;
    const std::string aside = FreeAsideBase(path, stamp);
    if (aside.empty()) {
        result.error = "every name " + path + ".corrupt-" + stamp + "[-N] is taken";
        return result;
    }
    for (const char* suffix : kSuffixes) {
        const std::string from = path + suffix;
        // A missing journal is skipped, but a missing save file reaches the rename and is reported
        // as its error.
        if (*suffix != '\0' && !Taken(from)) continue;
        std::error_code error;
        fs::rename(from, aside + suffix, error);
        if (error) {
            result.error = "cannot rename " + from + ": " + error.message();
            return result;
        }
    }
    result.moved = true;
    result.asidePath = aside;
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp needs 17 bytes with its closing null.
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

}  // namespace wf
