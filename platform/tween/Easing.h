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
    OutElastic
};

/// Maps progress t in [0, 1] through the curve; 0 stays 0 and 1 stays 1. OutBack and OutElastic
/// pass above 1 on the way.
float ApplyEase(Ease ease, float t);

}  // namespace wf
