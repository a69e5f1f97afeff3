#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/visual/SharedMaterial.h"

namespace wf {

/// What an object looks like: a unit procedural mesh drawn with the object's world placement
/// (its scale gives the size), in one flat-shaded colour; or, when `model` names one, a mesh of
/// a model file, drawn in the object's frame at the size it was made.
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
    /// A ModelLibrary mesh name ("Brute/Hood"); empty draws `kind`. A model is drawn in its own
    /// paint (the model maker painted it in `color`) with no pattern, and offset and size shape
    /// no drawing: they stay the box a part takes with it when it is knocked loose. A name that
    /// does not load stops the scene's load.
    std::string model;

    static void Describe(ComponentInfoBuilder<MeshHolder>& d);

  private:
    std::string CheckModel() const;
};

}  // namespace wf
