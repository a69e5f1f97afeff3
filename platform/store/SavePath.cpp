#include "platform/store/SavePath.h"

#include <cstdlib>
#include <filesystem>

namespace wf {

namespace {
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

std::string DefaultSavePath() {
    const std::filesystem::path dataHome = Env("XDG_DATA_HOME");
    if (dataHome.is_absolute()) return (dataHome / "wreckfield" / "save.db").string();
    const std::string home = Env("HOME");
    if (!home.empty()) {
        return (std::filesystem::path(home) / ".local" / "share" / "wreckfield" / "save.db")
            .string();
    }
    return "./wreckfield-save.db";
}

}  // namespace wf
