#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/visual/SharedMaterial.h"

namespace wf {

/// What an object looks like: a unit procedural mesh drawn with the object's world placement
/// (its scale gives the size), in one flat-shaded colour.
class MeshHolder : public Component {
  public:
    enum Kind { kBox = 0, kCylinder = 1, kPlane = 2, kRamp = 3, kSphere = 4 };

    int kind = kBox;
    Color color = Color::White();
    int pattern = 0;           ///< 0 plain, 1 checker, 2 stripes, 3 noise
    Vec2 textureOffset{0.0f};  ///< metres; scrolls the pattern of this mesh alone
    /// Drawn with this material's texture offset on top of its own; may be empty.
    Ref<SharedMaterial> material;
    float burnt = 0.0f;  ///< 0..1, darkens and chars (wrecks)
    Vec3 offset{0.0f};   ///< local offset of the mesh from the object
    Vec3 size{1.0f};     ///< local size of the mesh, before the object's scale

    static void Describe(ComponentInfoBuilder<MeshHolder>& d);
};

}  // namespace wf
