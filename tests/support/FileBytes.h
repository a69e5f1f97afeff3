/*
 * Helpers that read and write whole files in binary mode, so bytes pass without newline
 * translation, and list a folder's entries by name prefix.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wf::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes when this statement ends, flushing the bytes before the return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Entries of folder whose names start with prefix, sorted.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    // Directory iteration order is unspecified.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace wf::test
