/*
 * Keeps a bar's fill within range when set through SetFill, and registers its fields by name.
 */
#include "platform/ui/FillImage.h"

#include <algorithm>

namespace wf {

void FillImage::SetFill(float amount) {
    fill = std::clamp(amount, 0.0f, 1.0f);
}

void FillImage::Describe(ComponentInfoBuilder<FillImage>& d) {
    d.Name("FillImage");
    d.Field("fill", &FillImage::fill);
    d.Field("color", &FillImage::color);
}

}  // namespace wf
