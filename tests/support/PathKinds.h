#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace wf::test {

/// A path that names something other than a save file, made inside a temp folder the way a
/// mistaken --save would find it.
struct PathKind {
    const char* name;
    std::function<std::string(const TempDir& dir)> make;  ///< returns the path to use
};

inline std::string MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    close(fd);
    return path;
}

/// Every kind of path that must be refused, never renamed.
inline const std::vector<PathKind>& NotASaveFile() {
    namespace fs = std::filesystem;
    static const std::vector<PathKind> kinds = {
        {"Folder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "Documents/letters");
             std::ofstream(dir / "Documents/letters/mum.txt") << "dear mum";
             return dir / "Documents";
         }},
        {"Fifo",
         [](const TempDir& dir) {
             mkfifo((dir / "pipe").c_str(), 0644);
             return dir / "pipe";
         }},
        {"Device",
         [](const TempDir& dir) {
             // A link keeps the real device out of reach of a store that renames what it opens.
             fs::create_symlink("/dev/null", dir / "null");
             return dir / "null";
         }},
        {"Socket", [](const TempDir& dir) { return MakeSocket(dir / "sock"); }},
        {"LinkToFolder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "real");
             fs::create_directory_symlink(dir / "real", dir / "link");
             return dir / "link";
         }},
        {"ParentIsAFile",
         [](const TempDir& dir) {
             std::ofstream(dir / "notes") << "notes";
             return dir / "notes/save.db";
         }},
    };
    return kinds;
}

/// Every entry under folder with its kind, sorted: equal before and after means nothing was
/// renamed, removed or replaced.
inline std::vector<std::string> Listing(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto type = entry.symlink_status().type();
        entries.push_back(fs::relative(entry.path(), folder).string() + " " +
                          std::to_string(static_cast<int>(type)));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace wf::test
