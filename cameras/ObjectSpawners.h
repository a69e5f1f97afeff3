#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;

/// Scatters copies of templates through the box its object spans (centred on the object, its
/// world scale as the size), on a grid, from the engine's seeded random numbers: the same seed
/// dresses a scene the same way. The copies live under the object, so its scale reaches them:
/// keep its x and z scale equal and the tilts (rotationRange x and z) at 0 for copies that carry
/// colliders, or a tilted copy is sheared by the object's flat height.
class ObjectSpawners : public Component {
  public:
    /// Templates to scatter; each copy is of one drawn at random.
    std::vector<Ref<SceneObject>> objects;
    /// Probability (0..1) that a grid point receives a copy.
    float density = 0.5f;
    /// Range (min, max) of the uniform scale factor.
    Vec2 scaleRange{0.5f, 2.0f};
    /// Upper bounds of the random turn about x, y and z, degrees (the lower bounds are 0).
    Vec3 rotationRange{5.0f, 360.0f, 5.0f};
    /// Range (min, max) of the factor applied to a copy's height coordinate.
    Vec2 heightRange{0.0f, 1.0f};
    /// Extra factor on the scale.
    float scaleMulti = 1.0f;
    /// Grid spacing and jitter width, world units.
    float resolutionPerMeter = 2.0f;
    /// With spawnOnStart: scatter as the component comes up, before the scene's navigation is
    /// built, so that copies that carry colliders are part of it.
    bool spawnInRuntime = false;
    bool spawnOnStart = false;
    /// Set to ask for one scatter on the next frame; cleared when served.
    bool spawn = false;
    /// Set to ask for the removal of every scattered copy on the next frame; cleared when served.
    bool deleteChildren = false;
    /// No copy lands within clearRadius (metres, measured across the ground) of these objects:
    /// of each listed object's children, or of the object itself when it has none.
    std::vector<Ref<SceneObject>> keepClearOf;
    float clearRadius = 0.0f;

    /// One scatter pass; logs "Spawned " and the number of copies made.
    void Spawn();
    /// Removes every shown object below this one at the end of the frame.
    void DeleteChildren();
    /// False where a copy must not land (see keepClearOf).
    bool IsClear(const Vec3& point) const;

    static void Describe(ComponentInfoBuilder<ObjectSpawners>& d);

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    /// Copy `prototype` at `at` with `rotation`, scaled by `scale`, under this object.
    void Place(const SceneObject& prototype, const Vec3& at, const Quat& rotation, float scale);
};

}  // namespace wf
