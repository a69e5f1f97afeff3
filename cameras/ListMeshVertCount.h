#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

class SceneObject;

/// Inventory tool: each time it is shown it logs how many vertices and triangle indices the
/// mesh holders of its object and everything below it (hidden ones too) draw.
class ListMeshVertCount : public Component {
  public:
    /// "<name> Vertices <sum>  Triangles <index sum>" for `root` and its descendants; mesh
    /// holders without a mesh are skipped.
    static std::string Line(const SceneObject& root);

    static void Describe(ComponentInfoBuilder<ListMeshVertCount>& d);

  protected:
    void OnShown() override;
};

}  // namespace wf
