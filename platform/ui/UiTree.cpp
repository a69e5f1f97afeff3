/*
 * Walks a scene depth first, handing box, scale, opacity and inertness down from parent to child
 * and calling the visitor for each rectangle on the way. UiTree::Visit starts each root from the
 * whole screen at the layout's own scale, and VisitObject recurses from there.
 */
#include "platform/ui/UiTree.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace wf {

namespace {

/// What a parent hands down to the rectangles under it.
struct Inherited {
    UiBox box;
    float scale = 1.0f;
    float opacity = 1.0f;
    bool inert = false;
};

// `from` is a copy, so what one child changes in it never reaches its siblings.
void VisitObject(SceneObject& object, const UiLayout& layout, Inherited from,
                 const std::function<void(const UiNode&)>& visit) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    if (const Button* button = object.Get<Button>())
        from.inert = from.inert || !button->interactable;
    if (const UiRect* rect = object.Get<UiRect>()) {
        // Settled before the box, because Place needs the scale; a portraitWidth of 0 keeps the
        // inherited one.
        if (rect->portraitWidth > 0.0f) from.scale = layout.ScaleFor(rect->portraitWidth);
        from.box = layout.Place(*rect, from.box, from.scale);
        from.opacity *= rect->ClampedOpacity();
        visit(UiNode{object, *rect, from.box, from.scale, from.opacity, from.inert});
    }
    for (SceneObject* child : object.Children()) VisitObject(*child, layout, from, visit);
}

}  // namespace

void UiTree::Visit(const Scene& scene, const UiLayout& layout,
                   const std::function<void(const UiNode&)>& visit) {
    for (SceneObject* root : scene.Roots())
        VisitObject(*root, layout, Inherited{layout.Screen(), layout.Scale()}, visit);
}

}  // namespace wf
