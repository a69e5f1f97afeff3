/*
 * Sums named values for one frame: BeginFrame empties the map and seeds it, later Add calls pile
 * on top, and Get reads the total without creating an entry.
 */
#include "platform/input/VirtualAxes.h"

#include "platform/input/InputAxes.h"

namespace wf {

void VirtualAxes::BeginFrame(const InputState& input, Vec2 dragPixels) {
    values_.clear();
    if (input.pad.connected) {
        Add(kLookX, input.pad.rightStick.x);
        Add(kLookY, input.pad.rightStick.y);
    }
    Add(kMouseX, dragPixels.x / InputAxes::kPixelsPerUnit);
    Add(kMouseY, dragPixels.y / InputAxes::kPixelsPerUnit);
}

void VirtualAxes::Add(std::string_view name, float value) {
    // Looked up without building a std::string, thanks to std::less<>.
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), 0.0f).first;
    it->second += value;
}

float VirtualAxes::Get(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
}

}  // namespace wf
