/*
 * Registers the round image's colour and ring share as named fields.
 */
#include "platform/ui/RoundImage.h"

namespace wf {

void RoundImage::Describe(ComponentInfoBuilder<RoundImage>& d) {
    d.Name("RoundImage");
    d.Field("color", &RoundImage::color);
    d.Field("ringShare", &RoundImage::ringShare);
}

}  // namespace wf
