/*
 * Gives a test its own folder on disk for exactly as long as the object lives.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace wf::test {

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
  public:
    TempDir() : path_(std::filesystem::temp_directory_path() / UniqueName()) {
        std::filesystem::create_directories(path_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and whichever died first would delete the other's folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    // The process id separates parallel test programs, the counter separates objects within one.
    static std::string UniqueName() {
        static std::atomic<int> counter{0};
        return "wf-store-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
               std::to_string(std::random_device{}());
    }
    std::filesystem::path path_;
};

}  // namespace wf::test
