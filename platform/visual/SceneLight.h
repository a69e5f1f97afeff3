#pragma once

#include "platform/core/Math.h"

namespace wf {

/// The sunlight of the open scene, one of the engine's services: its colour and the share that
/// reaches faces turned away from it. The engine puts it back to plain daylight whenever a scene
/// is built, so only a scene that asks for another light gets one.
class SceneLight {
  public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float ambient = 0.35f;  ///< 0..1
};

}  // namespace wf
