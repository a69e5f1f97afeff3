#pragma once

#include "platform/tween/Tweener.h"

namespace wf {

class SceneObject;
class UiRect;

/// Animated properties of interface widgets, for Tweener::Start. Each reads and writes the
/// widget on the animated object; on an object without that widget it reads 0 and writes nothing
/// (opacity excepted, see there).
class UiTweens {
  public:
    /// Opacity of a whole panel, in x: the UiRect of the animated object, or when it has none the
    /// topmost UiRects under it (read from the first of them). Every widget under those draws
    /// with it; nothing to write when the panel holds no UiRect at all.
    static TweenProperty Opacity();
    /// Sets a panel's opacity at once, the way Opacity writes it.
    static void SetOpacity(SceneObject& panel, float opacity);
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
