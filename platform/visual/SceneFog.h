#pragma once

#include "platform/core/Math.h"

namespace wf {

/// How fog thickens with distance; the values are the ones scene files give.
enum class SceneFogMode : int { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

/// The fog of the open scene, one of the engine's services. The engine clears it whenever a scene
/// is built, so a new scene starts without fog until its FogController puts its own values in
/// force.
class SceneFog {
  public:
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    SceneFogMode mode = SceneFogMode::Linear;
    /// Metres from the camera where linear fog starts and where it is total. The exponential
    /// modes also read endDistance: they are nearly total (95 %) there.
    float startDistance = 0.0f;
    float endDistance = 300.0f;
};

}  // namespace wf
