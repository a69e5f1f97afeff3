#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace wf {

/// Scene, template and scene-list files as parsed JSON.
class JsonFile {
  public:
    /// The parsed file; throws SceneLoadError naming `path` when it is missing, is a folder,
    /// cannot be read or is not valid JSON (numbers too large for a double included).
    static nlohmann::json Read(const std::string& path);
};

}  // namespace wf
