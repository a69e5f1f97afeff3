/*
 * Registers the line's end points, colour and width as named fields; it does no drawing itself.
 */
#include "platform/ui/LineWidget.h"

namespace wf {

void LineWidget::Describe(ComponentInfoBuilder<LineWidget>& d) {
    d.Name("LineWidget");
    d.Field("from", &LineWidget::from);
    d.Field("to", &LineWidget::to);
    d.Field("color", &LineWidget::color);
    d.Field("width", &LineWidget::width);
}

}  // namespace wf
