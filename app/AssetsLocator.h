#pragma once

#include <string>

namespace wf {

/// Where the game's assets are: `--assets`, else $WRECKFIELD_ASSETS, else an "assets" folder
/// next to the executable or one level up, else the source tree it was built from.
std::string LocateAssets(const std::string& fromOption, const char* argv0);

}  // namespace wf
