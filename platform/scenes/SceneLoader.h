#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wf {

class Scene;
class SceneObject;

/// A scene or template file that cannot be loaded; the message names the file, the object
/// path and the field.
class SceneLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A scene whose objects exist but are not shown yet: the roots with the active flag each asks for.
struct BuiltScene {
    std::vector<std::pair<SceneObject*, bool>> roots;
    /// Shows the roots that ask for it: created and shown hooks run now.
    void Show() const;
};

/// Builds scenes and templates from the JSON files under the assets folder. Templates named
/// "@Name" load on first use from templates/Name.json.
class SceneLoader {
  public:
    explicit SceneLoader(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

    /// Fills `scene` from `file` (relative to the assets folder) without showing anything, so a
    /// failed load can be thrown away before any hook ran. Throws SceneLoadError.
    BuiltScene Build(Scene& scene, const std::string& file) const;
    /// Same from JSON already in memory; `label` names the source in messages.
    BuiltScene BuildJson(Scene& scene, const nlohmann::json& document,
                         const std::string& label) const;
    /// Build and show in one go (tests build their fixtures this way).
    void LoadJson(Scene& scene, const nlohmann::json& document, const std::string& label) const {
        BuildJson(scene, document, label).Show();
    }
    /// Builds one template into `scene` from JSON in memory (tests), under `name`.
    SceneObject& LoadTemplateJson(Scene& scene, const std::string& name,
                                  const nlohmann::json& object) const;

    const std::string& AssetsDir() const { return assetsDir_; }

  private:
    std::string assetsDir_;
};

}  // namespace wf
