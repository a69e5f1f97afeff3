#include "platform/visual/LodGroup.h"

#include <algorithm>
#include <cmath>

namespace wf {

int LodGroup::LevelFor(float screenHeight) const {
    const std::size_t count = std::min(levels.size(), screenHeights.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (screenHeight >= screenHeights[i]) return static_cast<int>(i);
    }
    return -1;
}

float LodGroup::ScreenHeight(float diameter, float depth, float verticalFov) {
    const float visible = 2.0f * depth * std::tan(verticalFov * 0.5f);
    if (!(visible > 0.0f)) return 1.0f;
    return diameter / visible;
}

void LodGroup::Describe(ComponentInfoBuilder<LodGroup>& d) {
    d.Name("LodGroup");
    d.Field("levels", &LodGroup::levels);
    d.Field("screenHeights", &LodGroup::screenHeights);
    d.Field("size", &LodGroup::size);
    d.Field("center", &LodGroup::center);
}

}  // namespace wf
