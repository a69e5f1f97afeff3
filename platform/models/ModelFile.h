#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/models/ModelMesh.h"

namespace wf {

/// A model file that cannot be used; the message names the file.
class ModelFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One node of a model that carries a mesh.
struct ModelNode {
    std::string name;
    /// Where the node sits in the model, metres (the game places its objects from templates;
    /// this is what the file says).
    Vec3 translation{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// In the node's own frame; several nodes may share one (a car's four wheels).
    std::shared_ptr<const ModelMesh> mesh;
};

/// A glTF 2.0 model (binary .glb, or .gltf with its buffers embedded), read into our own types.
/// Coordinates are taken as the game's: x to the right, y up, z forward, metres. Every triangle
/// primitive of a node's mesh joins that node's mesh, painted with its material's base colour.
class ModelFile {
  public:
    /// Throws ModelFileError naming `path` when the file is missing, is not a model that reads
    /// cleanly, or holds no triangle mesh.
    static ModelFile Load(const std::string& path);

    const std::string& Path() const { return path_; }
    const std::vector<ModelNode>& Nodes() const { return nodes_; }
    /// The node called `name`, or null.
    const ModelNode* Find(std::string_view name) const;

  private:
    std::string path_;
    std::vector<ModelNode> nodes_;
};

}  // namespace wf
