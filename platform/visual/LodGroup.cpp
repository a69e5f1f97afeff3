/*
 * Picks a detail level from the height an object takes up on screen and decides which children
 * that level draws.
 */
#include "platform/visual/LodGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"

namespace wf {

// The first threshold reached wins, so heights must descend: with {0.5, 0.2}, 0.3 gives level 1
// and 0.1 gives -1. Unpaired entries are ignored.
int LodGroup::LevelFor(float screenHeight) const {
    const std::size_t count = std::min(levels.size(), screenHeights.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (screenHeight >= screenHeights[i]) return static_cast<int>(i);
    }
    return -1;
}

bool LodGroup::Draws(const SceneObject* child, int level) const {
    const auto is = [child](const Ref<SceneObject>& r) { return r.Get() == child; };
    if (std::ranges::any_of(withFinest, is)) return level == 0;
    const auto at = std::ranges::find_if(levels, is);
    // A child in neither list draws at every level, even -1.
    return at == levels.end() || at - levels.begin() == level;
}

float LodGroup::ScreenHeight(float diameter, float depth, float verticalFov) {
    const float visible = 2.0f * depth * std::tan(verticalFov * 0.5f);
    // The negated test also catches NaN; zero or negative depth counts as filling the screen.
    if (!(visible > 0.0f)) return 1.0f;
    return diameter / visible;
}

void LodGroup::Describe(ComponentInfoBuilder<LodGroup>& d) {
    d.Name("LodGroup");
    d.Field("levels", &LodGroup::levels);
    d.Field("withFinest", &LodGroup::withFinest);
    d.Field("screenHeights", &LodGroup::screenHeights);
    d.Field("size", &LodGroup::size);
    d.Field("center", &LodGroup::center);
}

}  // namespace wf
