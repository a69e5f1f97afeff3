#pragma once

#include <functional>

#include "platform/ui/UiLayout.h"

namespace wf {

class Scene;
class SceneObject;
class UiRect;

/// One shown interface rectangle as laid out in the window.
struct UiNode {
    SceneObject& object;
    const UiRect& rect;
    UiBox box;
    /// Window pixels per reference pixel it lays out at (UiLayout::ScaleOf): its text sizes.
    float scale = 1.0f;
    /// Its own opacity times that of every interface rectangle above it.
    float opacity = 1.0f;
    /// Part of a button that is not interactable (the button's own object or one under it), so
    /// drawn dimmed.
    bool inert = false;
};

/// Walks the shown interface rectangles of a scene in drawing order: roots in order, each
/// parent before its children. Objects without a rectangle pass their parent's box, opacity and
/// inertness on to their children.
class UiTree {
  public:
    static void Visit(const Scene& scene, const UiLayout& layout,
                      const std::function<void(const UiNode&)>& visit);
};

}  // namespace wf
