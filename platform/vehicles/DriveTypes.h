#pragma once

#include "platform/core/Math.h"

namespace wf {

/// What a computer driver knows of its car at one physics step. Metres, seconds.
struct DriveState {
    Vec3 position{0.0f};
    /// Unit length, the way the car's nose points.
    Vec3 forward{0.0f, 0.0f, 1.0f};
    /// Metres per second.
    Vec3 velocity{0.0f};
    /// Seconds since the previous step.
    float dt = 0.0f;
};

/// Pedals and wheel for one physics step.
struct DriveCommand {
    /// -1..1; negative drives backwards.
    float throttle = 0.0f;
    /// -1..1; positive turns right, towards +x when facing +z.
    float steer = 0.0f;
    /// 0..1.
    float brake = 0.0f;
};

}  // namespace wf
