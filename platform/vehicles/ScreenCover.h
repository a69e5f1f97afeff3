#pragma once

#include "platform/core/Math.h"

namespace wf {

class CarBox;

/// How much of the screen a car's box covers as a camera sees it: the box is sampled on a
/// coarse grid of view rays through the lens, so that it works with no window and no GPU.
class ScreenCover {
  public:
    /// A camera as the renderer builds its matrices: it looks along its local +z.
    struct Lens {
        Vec3 position{0.0f};
        Quat rotation = kIdentityRotation;
        float fovDegrees = 60.0f;     ///< vertical
        float aspect = 16.0f / 9.0f;  ///< width over height
        float nearPlane = 0.1f;       ///< metres; what lies closer is not drawn
    };

    /// Grid cells across and down the screen.
    static constexpr int kColumns = 48;
    static constexpr int kRows = 27;

    /// The share 0..1 of the screen's cells whose view ray meets `box` past the near plane;
    /// 1 with the eye inside it.
    static float Share(const Lens& lens, const CarBox& box);
};

}  // namespace wf
