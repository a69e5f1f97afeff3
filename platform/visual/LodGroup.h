#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Levels of detail of one object: each level is a child object whose mesh holders (its own and
/// those below it) are drawn only while that level is chosen; meshes outside every level always
/// draw. The renderer chooses each frame from how tall the group's bounds stand on screen.
class LodGroup : public Component {
  public:
    /// Finest first. Each is a direct child of the group's object.
    std::vector<Ref<SceneObject>> levels;
    /// Direct children drawn only while the finest level is: pieces of it that cannot move into
    /// that level's object because something needs them right under the group's object (wheels
    /// the physics turns, parts that are knocked off).
    std::vector<Ref<SceneObject>> withFinest;
    /// Per level: the fraction of the screen's height (0..1) the bounds must cover for that
    /// level to be drawn; below it the next level takes over, and below the last nothing of the
    /// levels is drawn. Expected to fall from one level to the next.
    std::vector<float> screenHeights;
    /// Diameter of the group's bounding sphere in metres, before the object's scale.
    float size = 1.0f;
    /// Centre of that sphere, local to the object, metres before its scale.
    Vec3 center{0.0f};

    /// The level drawn when the bounds cover `screenHeight` of the screen; -1 when culled.
    int LevelFor(float screenHeight) const;
    /// Whether `child` is drawn while `level` (from LevelFor) is chosen; children that belong to
    /// no level always are.
    bool Draws(const SceneObject* child, int level) const;

    /// Fraction of the screen's height covered by a sphere of `diameter` metres standing
    /// `depth` metres in front of a camera of `verticalFov` radians. A sphere at or behind the
    /// camera counts as filling the screen.
    static float ScreenHeight(float diameter, float depth, float verticalFov);

    static void Describe(ComponentInfoBuilder<LodGroup>& d);
};

}  // namespace wf
