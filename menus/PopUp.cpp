/*
 * Copies its text into the widget on each showing, so a changed text_to_show appears at the next
 * one; panel and text are handled independently.
 */
#include "menus/PopUp.h"

#include "platform/scene/RequiredRef.h"

namespace wf {

void PopUp::OnShown() {
    if (SceneObject* panel = Required(pop_up_panel, *this, "pop_up_panel")) panel->SetActive(true);
    if (TextWidget* text = Required(pop_up_text, *this, "pop_up_text")) text->text = text_to_show;
}

void PopUp::Describe(ComponentInfoBuilder<PopUp>& d) {
    d.Name("PopUp");
    d.Field("pop_up_panel", &PopUp::pop_up_panel);
    d.Field("text_to_show", &PopUp::text_to_show);
    d.Field("pop_up_text", &PopUp::pop_up_text);
}

}  // namespace wf
