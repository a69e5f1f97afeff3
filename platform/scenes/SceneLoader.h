#pragma once

#include <functional>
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

/// A scene's files read and parsed ahead of its building: its document, the parts it includes
/// and the templates they name, so that building it touches no file. Made by SceneLoader::Read.
struct SceneFiles;

/// Builds scenes and templates from the JSON files under the assets folder. Templates named
/// "@Name" come from templates/Name.json.
class SceneLoader {
  public:
    /// Reads and parses one file given by its full path; throws SceneLoadError naming it.
    using FileReader = std::function<nlohmann::json(const std::string& path)>;

    explicit SceneLoader(std::string assetsDir);

    /// Reads a scene's files (`file` relative to the assets folder) without building anything.
    /// Safe on another thread: it touches no scene, only the files. Throws SceneLoadError.
    std::shared_ptr<const SceneFiles> Read(const std::string& file) const;
    /// Fills `scene` from files read before without showing anything, so a failed load can be
    /// thrown away before any hook ran. Main thread only. Throws SceneLoadError.
    BuiltScene Build(Scene& scene, const SceneFiles& files) const;
    /// Reads and builds at once, on the calling thread (tools and tests).
    BuiltScene Build(Scene& scene, const std::string& file) const {
        return Build(scene, *Read(file));
    }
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
    /// Replaces how files are read (tests hold a read back or fail it). Set it before any load
    /// is under way: a background read calls it from its own thread.
    void SetFileReader(FileReader reader) { reader_ = std::move(reader); }
    /// One file read through the reader; throws SceneLoadError.
    nlohmann::json ReadFile(const std::string& path) const;

  private:
    BuiltScene BuildFrom(Scene& scene, const nlohmann::json& document, const std::string& label,
                         const SceneFiles* readAhead) const;
    /// Reads into `files` the parts a document includes and the templates its texts name.
    void ReadAhead(const nlohmann::json& document, SceneFiles& files) const;
    void ReadTemplatesNamedIn(const nlohmann::json& document, SceneFiles& files) const;

    std::string assetsDir_;
    FileReader reader_;
};

}  // namespace wf
