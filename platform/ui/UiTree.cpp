#include "platform/ui/UiTree.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace wf {

namespace {

void VisitObject(SceneObject& object, const UiLayout& layout, UiBox parentBox, float parentOpacity,
                 const std::function<void(const UiNode&)>& visit) {
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    UiBox box = parentBox;
    float opacity = parentOpacity;
    if (const UiRect* rect = object.Get<UiRect>()) {
        box = layout.Place(*rect, parentBox);
        opacity *= rect->ClampedOpacity();
        visit(UiNode{object, *rect, box, opacity});
    }
    for (SceneObject* child : object.Children()) VisitObject(*child, layout, box, opacity, visit);
}

}  // namespace

void UiTree::Visit(const Scene& scene, const UiLayout& layout,
                   const std::function<void(const UiNode&)>& visit) {
    for (SceneObject* root : scene.Roots())
        VisitObject(*root, layout, layout.Screen(), 1.0f, visit);
}

}  // namespace wf
