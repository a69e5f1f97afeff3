#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/models/ModelFile.h"
#include "platform/models/ModelMesh.h"

namespace wf {

/// The models under one folder, loaded the first time a mesh of theirs is asked for, and their
/// coarser levels, made when first asked for. An engine service: the scene loader checks every
/// mesh holder's model through it, so that a scene with a bad model never opens, and the
/// renderer draws from it. Main thread only.
///
/// Mesh names: "Brute/Body" is node Body of Brute.glb; "Brute" is the whole model, its nodes put
/// where the file puts them; "#lod1" or "#lod2" after either is the same mesh simplified to
/// about kLodShares of its triangles.
class ModelLibrary {
  public:
    /// Levels of detail after the full mesh, each with about this share of its triangles.
    static constexpr float kLodShares[] = {0.45f, 0.15f};
    static constexpr int kLodLevels = 2;

    explicit ModelLibrary(std::string folder);

    /// The mesh named `name`, or null with the reason (naming the file) in `error`.
    const ModelMesh* Find(std::string_view name, std::string* error = nullptr);
    /// The coarsest level of the mesh named `name`, whichever level `name` asks for, in the same
    /// frame as it (a shadow drawn at the same pose falls where the mesh stands); null when
    /// `name` cannot be served. Looked up once per name.
    const ModelMesh* Coarsest(std::string_view name);
    /// The file `name` reads from: folder/<model>.glb.
    std::string FileOf(std::string_view name) const;

  private:
    struct Model {
        std::unique_ptr<ModelFile> file;  ///< null when it failed to load
        std::string error;
    };

    Model& Load(std::string_view modelName);
    const ModelMesh* Build(std::string_view name, std::string* error);

    std::string folder_;
    std::map<std::string, Model, std::less<>> models_;
    /// Every mesh made here (whole models, levels), by name; node meshes are the files'.
    std::map<std::string, std::shared_ptr<const ModelMesh>, std::less<>> made_;
    std::map<std::string, const ModelMesh*, std::less<>> byName_;
    /// Coarsest answers, by the name asked for.
    std::map<std::string, const ModelMesh*, std::less<>> coarsest_;
};

}  // namespace wf
