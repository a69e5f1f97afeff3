/*
 * Tries the possible asset folders in order of precedence and returns the first that applies. Only
 * the two folders derived from the executable's path are tested for a scenes.json; the other
 * sources are returned unchecked.
 */
#include "app/AssetsLocator.h"

#include <cstdlib>
#include <filesystem>

namespace wf {

namespace {
bool HasSceneList(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::exists(dir / "scenes.json", ec);
}
}  // namespace

std::string LocateAssets(const std::string& fromOption, const char* argv0) {
    if (!fromOption.empty()) return fromOption;
    // A variable set to the empty text counts as unset.
    if (const char* env = std::getenv("WRECKFIELD_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Symbolic links are resolved, so a linked executable looks beside the real file.
    const std::filesystem::path exe =
        std::filesystem::canonical(std::filesystem::path(argv0 ? argv0 : ""), ec);
    if (!ec) {
        for (const auto& candidate :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
            if (HasSceneList(candidate)) return candidate.string();
        }
    }
    return WF_ASSETS_DIR;
}

}  // namespace wf
