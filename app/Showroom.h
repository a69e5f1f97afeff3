#pragma once

#include <optional>
#include <string>

namespace wf {

/// The player's vehicles in the order the menus list them: the car spawner's list in the match
/// scene "GamePlay". The command line checks a vehicle index against it before any match opens.
class Showroom {
  public:
    /// How many vehicles the spawner of "GamePlay" lists, read from the scene files under
    /// `assetsDir` (included files too); nullopt with a message when they cannot say.
    static std::optional<int> Length(const std::string& assetsDir, std::string* error);
};

}  // namespace wf
