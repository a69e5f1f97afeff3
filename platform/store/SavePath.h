#pragma once

#include <string>

namespace wf {

/// Where the save file lives when the command line names none:
/// $XDG_DATA_HOME/wreckfield/save.db, else $HOME/.local/share/wreckfield/save.db,
/// else ./wreckfield-save.db. A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
std::string DefaultSavePath();

}  // namespace wf
