/*
 * Registers the text, its colours, size and alignment as named fields, the only work done here.
 */
#include "platform/ui/TextWidget.h"

namespace wf {

void TextWidget::Describe(ComponentInfoBuilder<TextWidget>& d) {
    d.Name("TextWidget");
    d.Field("text", &TextWidget::text);
    d.Field("color", &TextWidget::color);
    d.Field("fontSize", &TextWidget::fontSize);
    d.Field("align", &TextWidget::align);
    d.Field("outline", &TextWidget::outline);
}

}  // namespace wf
