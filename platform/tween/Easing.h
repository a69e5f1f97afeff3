#pragma once

namespace wf {

/// Easing curves for animations; OutQuad is the default.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack,
    OutBounce,
    /// Overshoots 1 and rings down onto it, like a spring let go.
    OutElastic,
    /// 1 - (1-t)^3 cos(2.5 pi t): reaches 1 at t = 0.2, swings a fifth past it (1.216 at 0.4),
    /// touches 1 again at 0.6 and settles; gentler than OutElastic, for things that slide in.
    Spring
};

/// Maps progress t in [0, 1] through the curve; 0 stays 0 and 1 stays 1. OutBack and OutElastic
/// pass above 1 on the way.
float ApplyEase(Ease ease, float t);

/// The shape of a punch over progress t in [0, 1]: (1-t) sin(4 pi t), two swings that die
/// away, 0 at both ends, so a punched value leaves its start and comes back to it exactly.
/// Peaks at 0.875 (t = 0.125) and dips to -0.625 (t = 0.375).
float PunchCurve(float t);

}  // namespace wf
