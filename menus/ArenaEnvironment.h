#pragma once

#include <vector>

#include "menus/FogController.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/visual/MeshHolder.h"

namespace wf {

struct ArenaLook;

/// Sits in the level scene and, when a career level is played, dresses the arena in the theme
/// chosen on the arena page (saved "Mode"): its fog, sunlight and ground. A battle, or a career
/// with no theme chosen, keeps the scene's own look.
class ArenaEnvironment : public Component {
  public:
    /// The scene's fog; the theme's fog goes in force through it.
    Ref<FogController> fog;
    /// The meshes that make the ground; they take the theme's ground colour.
    std::vector<Ref<MeshHolder>> ground;

    /// Puts the look of the saved theme in force; nothing outside a career level.
    void ApplyTheme();

    static void Describe(ComponentInfoBuilder<ArenaEnvironment>& d);

  protected:
    void OnFirstRun() override;

  private:
    void Apply(const ArenaLook& look);
};

}  // namespace wf
