#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/visual/SceneFog.h"

namespace wf {

struct ArenaLook;

/// Sits in an arena or level scene and puts that scene's fog in force from the values the
/// scene gives it, when it first runs.
class FogController : public Component {
  public:
    bool isFogActive = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// 0 linear, 1 exponential, 2 exponential squared; any other value stops the scene load.
    SceneFogMode fogMode = SceneFogMode::Linear;
    float fogStartDistance = 0.0f;  ///< metres
    float fogEndDistance = 300.0f;  ///< metres

    /// Writes the five values into the open scene's fog, on or off included.
    void SetFog();
    /// Takes an arena theme's fog as its own values (fog on) and puts them in force, so the
    /// theme stays in force if SetFog runs again.
    void UseLook(const ArenaLook& look);

    static void Describe(ComponentInfoBuilder<FogController>& d);

  protected:
    void OnFirstRun() override;

  private:
    std::string CheckMode() const;
};

}  // namespace wf
