/*
 * Looks for the names of known software rasterisers in the GL renderer string; no match, or no
 * string, gives false.
 */
#include "platform/render/GlDriver.h"

#include <epoxy/gl.h>

#include <string_view>

namespace wf {

bool GlDriver::Software() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name != nullptr ? name : "";
    for (const std::string_view soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (renderer.find(soft) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace wf
