#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

// What the game hands the renderer each frame. Plain data only: no window or GL types here,
// so that game code can build frames without linking the window backend.
//
// Conventions: metres; world y is up, x is right, z is forward. A camera (and any rotation
// given here) looks along its local +z with local +y up and local +x towards the right of the
// screen. Together these make a left-handed frame, the same one the scene uses.

namespace wf {

struct ModelMesh;

/// Unit-sized procedural meshes, scaled and placed by MeshDraw::model:
/// Box 1x1x1 centred on the origin; Cylinder radius 0.5, height 1 along y, centred;
/// Plane 1x1 in xz through the origin, visible from above (+y) only;
/// Ramp a wedge in the 1x1x1 box, floor at y = -0.5, rising from height 0 at z = -0.5 to the
/// full height at z = +0.5; Sphere radius 0.5, centred.
enum class MeshKind { Box, Cylinder, Plane, Ramp, Sphere };

/// Number of MeshKind values, for tables indexed by kind.
inline constexpr int kMeshKindCount = 5;

/// Surface textures, laid out in metres on each face so that scaling a mesh keeps the cells
/// their size. The grounds carry tyre marks and vary across the arena.
enum MeshPattern : int {
    kPatternPlain = 0,
    kPatternChecker = 1,
    kPatternStripes = 2,
    kPatternNoise = 3,
    kPatternSand = 4,
    kPatternSnow = 5,
    kPatternMud = 6,
    /// Ribbed steel, the ribs upright: shipping containers.
    kPatternCorrugated = 7,
    /// Boards with dark seams: crates.
    kPatternPlanks = 8,
    /// Tread grooves: tyres and rubber barriers.
    kPatternRubber = 9
};

/// Number of MeshPattern values, for tables indexed by pattern.
inline constexpr int kMeshPatternCount = 10;

struct MeshDraw {
    MeshKind kind = MeshKind::Box;
    /// Drawn instead of the unit mesh of kind when set; owned by the engine's ModelLibrary,
    /// which outlives the frame.
    const ModelMesh* modelMesh = nullptr;
    /// Drawn into the shadow map instead of modelMesh when set, at the same pose: a coarser level
    /// of it, whose shadow falls in the same place for a fraction of the triangles.
    const ModelMesh* shadowMesh = nullptr;
    /// Local-to-world transform of the unit mesh (scale, rotation, translation).
    Mat4 model{1.0f};
    Color color;
    /// One of MeshPattern; unknown values draw plain.
    int pattern = kPatternPlain;
    /// Pattern offset in metres, for scrolling surfaces.
    Vec2 textureOffset{};
    /// 0..1: darkens and chars the surface, for wrecks.
    float burnt = 0.0f;
    bool castsShadow = true;
    /// 0..1: below 1 the mesh is drawn see-through after the solid ones and casts no shadow.
    float opacity = 1.0f;

    /// What the shadow pass draws: null for the unit mesh of kind.
    const ModelMesh* CasterMesh() const { return shadowMesh ? shadowMesh : modelMesh; }
};

struct LineDraw {
    /// World metres.
    Vec3 from{};
    Vec3 to{};
    Color color;
    /// Screen pixels; the line always faces the camera.
    float width = 2.0f;
};

/// Dust, Snow and Spray are the weather of the arena looks: they drift about a wide area
/// around the emitter instead of rising from a point.
enum class EffectKind { SmallFire, LargeFire, MuzzleFlash, Impact, Sparks, Dust, Snow, Spray };

struct EffectDraw {
    EffectKind kind = EffectKind::SmallFire;
    /// World metres; particles already emitted stay where they were emitted when it moves.
    Vec3 position{};
    /// Stable per emitter across frames, so that the renderer keeps its particles.
    std::uint64_t id = 0;
    /// Seconds since the effect started; going backwards restarts the emitter.
    float age = 0.0f;
    /// The way the effect throws its particles (impacts off a surface, a muzzle's flash);
    /// up by default, as fires rise. Need not be normalised; zero counts as up.
    Vec3 facing{0.0f, 1.0f, 0.0f};
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    Color color;
    FogMode mode = FogMode::Linear;
    /// Linear fog: metres from the camera where fog starts and where it is total.
    float start = 0.0f;
    float end = 300.0f;
    /// Exponential fogs: per metre.
    float density = 0.01f;
};

struct LightSettings {
    /// Direction the light travels (from the sun towards the ground); need not be normalised.
    Vec3 direction{-0.4f, -1.0f, -0.3f};
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    /// 0..1 share of light that reaches faces turned away from the sun.
    float ambient = 0.35f;
    /// Draws a shadow map when true.
    bool shadows = true;
};

/// The sky behind everything: a gradient from the horizon up to the zenith, with the sun drawn
/// where the light comes from (LightSettings::direction, in its colour).
struct SkySettings {
    /// Off, the clear colour stands behind everything instead.
    bool shown = false;
    Color zenith{0.30f, 0.48f, 0.78f, 1.0f};
    Color horizon{0.78f, 0.80f, 0.82f, 1.0f};
};

struct CameraView {
    Vec3 position{};
    /// Local +z is the view direction, local +y is up.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view.
    float fovDegrees = 60.0f;
    /// Metres.
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
};

/// Round: a disc, or a ring with `ring` > 0, filling the element's box (an ellipse in a box that
/// is not square).
enum class UiKind { Rect, FilledImage, Text, Round };

/// One interface element, in drawable pixels with the origin at the top-left.
struct UiDraw {
    UiKind kind = UiKind::Rect;
    Vec2 position{};
    /// Text is aligned inside this box (a zero width aligns on position.x) and centred
    /// vertically in it when its height is not zero.
    Vec2 size{};
    Color color;
    /// 0..1, multiplies color.a.
    float opacity = 1.0f;
    /// FilledImage: share 0..1 of the width that is drawn, from the left.
    float fill = 1.0f;
    /// Clockwise on screen, about the centre of the box (the direction arrow uses it).
    float rotationDegrees = 0.0f;
    std::string text;
    /// Pixels from the top of the tallest letters to the bottom of the lowest.
    float fontSize = 24.0f;
    /// 0 left, 1 centre, 2 right.
    int align = 0;
    /// About the centre of the box; a negative x mirrors horizontally.
    Vec2 scale{1.0f, 1.0f};
    /// Text: drawn behind the letters, UiBatch::OutlineWidth pixels round them; alpha 0: none.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    /// Round: pixels from the rim inwards that are drawn; 0 (or at least the radius) fills the
    /// disc.
    float ring = 0.0f;
};

struct RenderFrame {
    CameraView camera;
    LightSettings light;
    FogSettings fog;
    SkySettings sky;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<EffectDraw> effects;
    /// Drawn in list order over the 3D picture.
    std::vector<UiDraw> ui;
};

/// What the last Renderer::Draw cost.
struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    /// 1 when the frame drew the still casters' shadow map again.
    int keptShadowRedraws = 0;
    /// Wall-clock time spent inside Draw on the calling thread.
    double cpuMilliseconds = 0.0;
};

}  // namespace wf
