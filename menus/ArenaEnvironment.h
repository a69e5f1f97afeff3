#pragma once

#include <string>
#include <vector>

#include "menus/FogController.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/MeshHolder.h"

namespace wf {

struct ArenaLook;

/// Sits in the level scene and dresses the arena in a look (ArenaLook): its fog, sunlight, sky,
/// ground and weather. A career level wears the theme chosen on the arena page (saved "Mode");
/// a battle, or a career with no or an unknown theme, wears `defaultMode`, or keeps the scene's
/// own look when that is empty.
class ArenaEnvironment : public Component {
  public:
    /// The scene's fog; the look's fog goes in force through it.
    Ref<FogController> fog;
    /// The meshes that make the ground; they take the look's ground colour and texture.
    std::vector<Ref<MeshHolder>> ground;
    /// The effect that carries the weather; it takes the look's kind. May be empty.
    Ref<EffectEmitter> weather;
    /// The look worn outside a chosen theme: empty, or a saved "Mode" text such as "SandStorm".
    std::string defaultMode;

    /// Puts the look in force: the saved theme's in a career level, else the default one.
    void ApplyTheme();

    static void Describe(ComponentInfoBuilder<ArenaEnvironment>& d);

  protected:
    void OnFirstRun() override;

  private:
    const ArenaLook* SavedLook() const;
    void Apply(const ArenaLook& look);
    std::string CheckDefaultMode() const;
};

}  // namespace wf
