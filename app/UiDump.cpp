/*
 * Walks the scene tree from its roots, parents before children, and collects one flat JSON list of
 * interface rectangles, with each box computed by the layout passed in.
 */
#include "app/UiDump.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace wf {

namespace {

void DumpObject(const SceneObject& object, const UiLayout& layout, nlohmann::json& out) {
    if (const auto* rect = object.Get<UiRect>()) {
        const UiBox box = layout.BoxOf(*rect);
        nlohmann::json w = {{"path", object.Path()},
                            {"active", object.ActiveInHierarchy()},
                            {"opacity", rect->EffectiveOpacity()},
                            {"box", {box.min.x, box.min.y, box.size.x, box.size.y}}};
        // Optional keys are written only when the object has the component, so a reader must test
        // for them. A missing "text" means no text widget, while an empty one means a widget with
        // nothing in it.
        if (const auto* text = object.Get<TextWidget>()) {
            w["text"] = text->text;
            w["color"] = {text->color.r, text->color.g, text->color.b, text->color.a};
        }
        if (const auto* image = object.Get<FillImage>()) w["fill"] = image->fill;
        if (const auto* button = object.Get<Button>()) w["interactable"] = button->interactable;
        out.push_back(std::move(w));
    }
    // Children are visited even when this object has no rectangle, since rectangles can sit below
    // plain objects.
    for (const SceneObject* child : object.Children()) DumpObject(*child, layout, out);
}

}  // namespace

nlohmann::json UiDump(const Scene& scene, const UiLayout& layout) {
    nlohmann::json widgets = nlohmann::json::array();
    for (const SceneObject* root : scene.Roots()) DumpObject(*root, layout, widgets);
    return {{"scene", scene.Name()}, {"widgets", widgets}};
}

}  // namespace wf
