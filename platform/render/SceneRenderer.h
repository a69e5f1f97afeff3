#pragma once

#include "platform/core/Math.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiLayout.h"

namespace wf {

class SceneFog;

class DrivableCar;
class EffectEmitter;
class Engine;
class FillImage;
class FollowCamera;
class LodGroup;
class LineWidget;
class MeshHolder;
class ModelLibrary;
class Scene;
class SceneObject;
struct UiNode;

/// What the last built frame held, for the window runner's report.
struct SceneFrameStats {
    /// Mesh holders and wheels.
    int meshes = 0;
    /// Meshes of the player's vehicle whose centre lies in the camera's view.
    int playerMeshes = 0;
    int wheels = 0;
    /// Meshes and wheels drawn see-through (a car the follow camera fades).
    int seeThroughMeshes = 0;
    int effects = 0;
    int lines = 0;
    /// Interface elements, the bars over the cars included.
    int widgets = 0;
};

struct SceneViewOptions {
    /// Saved "Shadows": 0 draws shadows, anything else does not.
    bool shadows = true;
    /// Drawn with a highlight frame (the keyboard and pad focus); may be null.
    const SceneObject* focused = nullptr;
    /// Drawn from this object's world pose instead of the scene's camera (the free-fly camera),
    /// with the scene camera's field of view; may be null.
    const SceneObject* camera = nullptr;
    /// False draws every level-of-detail group at its finest level, whatever its distance (the
    /// frame-rate bench's comparison).
    bool levelsOfDetail = true;
};

/// Turns the engine's open scene into a RenderFrame, once per frame:
/// - every shown mesh holder, placed by its object's world placement, then its offset and size
///   (planes are ground and cast no shadow), only the chosen level of each level-of-detail group
///   (LodGroup, chosen by how tall its bounds stand on screen), its pattern moved by its own
///   texture offset and its shared material's; a holder's model mesh at its own size instead when
///   it names one; four stand-in wheels for every drivable car whose model has no wheel nodes;
/// - the running effect emitters and the shown line widgets;
/// - a health bar over each car that carries a filled image outside the interface (not over the
///   player's own car, whose health the interface shows);
/// - the interface tree as laid out by UiLayout, in tree order, each element at its opacity
///   group's opacity, turned by its object's local rotation about z, mirrored by a negative x
///   scale (scales of parents are not passed on to children); the widgets of a button that is
///   not interactable are dimmed;
/// - the loading cover over everything while the engine shows it;
/// - the camera from the object tagged "FollowCamera" (an overview of the arena when there is
///   none, or the override of SceneViewOptions::camera), the light and the sky overhead
///   (SceneLight), and the fog of the open scene (SceneFog), which the sky fades into at the
///   horizon;
/// - a car that follow camera fades, its meshes and wheels drawn at the camera's opacity for it.
class SceneRenderer {
  public:
    /// The picture for a drawable of `pixels`; valid until the next Build.
    const RenderFrame& Build(const Engine& engine, Vec2 pixels, const SceneViewOptions& options);
    const SceneFrameStats& Stats() const { return stats_; }
    /// The view the last built frame was drawn from.
    const CameraView& Camera() const { return frame_.camera; }

  private:
    /// World placement passed down the tree, computed the way Placement does.
    struct WorldPose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    void Reset();
    void AddCamera(const Scene& scene, const SceneObject* override);
    /// The level of `group` drawn this frame (LodGroup::LevelFor), -1 when it is culled.
    int ChosenLevel(const LodGroup& group, const WorldPose& pose) const;
    void AddFog(const SceneFog& fog);
    /// What the object and its children are drawn as: part of the player's car, and how opaque.
    struct Lineage {
        bool player = false;
        float opacity = 1.0f;
    };
    void AddObject(const SceneObject& object, const WorldPose& parent, Lineage lineage, double now);
    void AddMesh(const MeshHolder& mesh, const WorldPose& pose, Lineage lineage);
    void AddWheels(const DrivableCar& car, float opacity);
    void AddEffect(const EffectEmitter& emitter, const WorldPose& pose, double now);
    void AddLine(const LineWidget& line);
    void AddWorldBar(const FillImage& bar, const WorldPose& pose);
    void AddInterface(const Scene& scene);
    void AddWidget(const UiNode& node);
    void AddFrame(const UiBox& box, Color color, float thickness);
    void AddCover();
    bool InView(const Vec3& point) const;

    RenderFrame frame_;
    SceneFrameStats stats_;
    CameraMatrices view_;
    UiLayout layout_{Vec2{UiLayout::kReferenceWidth, UiLayout::kReferenceHeight}};
    Ref<SceneObject> cameraObject_;
    /// The camera that fades cars in its way; null when the view has none.
    const FollowCamera* follow_ = nullptr;
    const SceneObject* player_ = nullptr;
    ModelLibrary* models_ = nullptr;
    bool levelsOfDetail_ = true;
};

}  // namespace wf
