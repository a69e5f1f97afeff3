#pragma once

#include "platform/core/Math.h"

namespace wf {

/// The sunlight of the open scene, one of the engine's services: its colour, the share that
/// reaches faces turned away from it, where it comes from and the sky's colour overhead. The
/// engine puts it back to plain daylight whenever a scene is built, so only a scene that asks
/// for another light gets one.
class SceneLight {
  public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float ambient = 0.35f;  ///< 0..1
    /// The way the sunlight travels, from the sun down to the ground; need not be normalised.
    /// The sun stands low in the north-east, where a car that set off from the south sees it.
    Vec3 direction{-0.5f, -0.62f, -0.6f};
    /// The sky straight up; towards the horizon it fades into the fog (or a pale haze).
    Color sky{0.30f, 0.48f, 0.78f, 1.0f};
};

}  // namespace wf
