#pragma once

#include <string>

namespace wf {

/// Where the save file lives when the command line names none:
/// $XDG_DATA_HOME/wreckfield/save.db, else $HOME/.local/share/wreckfield/save.db,
/// else ./wreckfield-save.db. A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
std::string DefaultSavePath();

/// "" when path can hold a save: a regular file (a link to one too), or nothing yet with only
/// folders above it. Otherwise why not ("it is a folder", ...): such a path is never opened,
/// written or renamed.
std::string WhyNotASaveFile(const std::string& path);

}  // namespace wf
