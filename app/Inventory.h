#pragma once

#include <iosfwd>
#include <string>

#include "app/SimOptions.h"

namespace wf {

/// `wreckfield inventory SCENE`: opens a scene headless with progress in memory, lets it run
/// one frame (so what it spawns as it starts is counted too), then prints, for every root object,
/// the lines ListLODGroups and ListMeshVertCount would log there.
class Inventory {
  public:
    /// Writes the lines to `out` and answers the exit code: 0, or with a message in *error, 2
    /// for a scene that is not in the list and 1 for one that does not load.
    static int Run(const std::string& sceneName, const SimOptions& options, std::ostream& out,
                   std::string* error);
};

}  // namespace wf
