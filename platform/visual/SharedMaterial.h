#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A material that mesh holders share by naming its object: a change to it shows on every mesh
/// that draws with it at once (a scrolling road surface, a conveyor of crates).
class SharedMaterial : public Component {
  public:
    /// One texture repeat is this many metres of a mesh's surface: a whole period of the
    /// checker and of the stripes.
    static constexpr float kTextureMetres = 2.0f;

    /// Offset of the main texture, in texture widths (x) and heights (y); 1 is a whole repeat.
    Vec2 mainTextureOffset{0.0f};

    static void Describe(ComponentInfoBuilder<SharedMaterial>& d);
};

}  // namespace wf
