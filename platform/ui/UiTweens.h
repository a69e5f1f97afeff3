#pragma once

#include "platform/tween/Tweener.h"

namespace wf {

class UiRect;

/// Animated properties of interface widgets, for Tweener::Start. Each reads and writes the
/// widget on the animated object; on an object without that widget it reads 0 and writes nothing.
class UiTweens {
  public:
    /// UiRect opacity, in x.
    static TweenProperty Opacity();
    /// UiRect anchored position (reference pixels), in x and y.
    static TweenProperty AnchoredPosition();
    /// TextWidget colour, as r, g, b, a.
    static TweenProperty TextColor();
    /// FillImage colour, as r, g, b, a.
    static TweenProperty FillColor();

    /// Animates `rect`'s opacity to `to` over `seconds` of game time with the default easing;
    /// returns the animation's id.
    static int FadeTo(UiRect& rect, float to, float seconds);
};

}  // namespace wf
