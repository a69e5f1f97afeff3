/*
 * Turns the active scene into a RenderFrame. Build sets the light, camera and fog, then walks the
 * object tree to collect meshes, wheels, effects, lines and health bars, and finally adds the
 * interface, the focus frame and the loading cover. Each child in the walk receives its parent's
 * world pose and lineage, while the members Build fills beforehand (view_, layout_, player_,
 * models_, follow_) are shared by the steps. view_ is derived from the camera, so AddCamera has to
 * run before anything asks for depth or visibility. The returned reference points at the one
 * frame_, which the next Build overwrites.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/models/ModelLibrary.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/time/GameClock.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/LineWidget.h"
#include "platform/ui/RoundImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTree.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/vehicles/WheelNode.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/LodGroup.h"
#include "platform/visual/MeshHolder.h"
#include "platform/visual/SceneFog.h"
#include "platform/visual/SceneLight.h"
#include "platform/visual/SharedMaterial.h"

namespace wf {

namespace {

const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Color kSky{0.46f, 0.58f, 0.72f, 1.0f};
// The horizon of a clear day.
const Color kHaze{0.72f, 0.78f, 0.84f, 1.0f};
const Color kTyre{0.05f, 0.05f, 0.06f, 1.0f};
const Color kBarBacking{0.05f, 0.05f, 0.05f, 0.75f};
const Color kFocus{1.0f, 0.85f, 0.2f, 1.0f};
const Color kCover{0.03f, 0.03f, 0.04f, 1.0f};
// Where the camera stands when the scene has no follow camera: high over the south wall.
const Vec3 kOverview{0.0f, 70.0f, -95.0f};
// Exponential fogs have no end; at endDistance they let 5 % of the colour through.
constexpr float kFogRemaining = 0.05f;
// Health bars over cars, in reference pixels, and how far away they are still shown.
constexpr float kBarWidth = 64.0f;
constexpr float kBarHeight = 7.0f;
constexpr float kBarMetres = 70.0f;
// This and the cover's font size are reference pixels too, multiplied by layout_.Scale() where
// they are used.
constexpr float kFocusThickness = 3.0f;
constexpr float kCoverFontSize = 40.0f;
// A button that cannot be pressed: darker and fainter than the ones that can.
constexpr float kInertShade = 0.5f;
constexpr float kInertOpacity = 0.6f;

// Compares addresses, so it matches components whose Info() is T's very own ComponentInfo object.
// The static_casts in AddObject rest on this test.
template <typename T>
bool Is(const Component& c) {
    return &c.Info() == &ComponentInfo::Of<T>();
}

// Scales first, then rotates, then moves, so an uneven scale follows the mesh's own axes.
Mat4 PoseMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return glm::scale(glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(rotation), scale);
}

// Generation fills the high 32 bits and index the low ones: generation 2, index 5 gives
// 0x200000005. Handles that share an index but not a generation thus get different ids, and a new
// emitter does not inherit old particles. The cast comes before the shift because a 32-bit value
// cannot be shifted by 32.
std::uint64_t StableId(const Tracked& t) {
    const Handle h = t.GetHandle();
    return static_cast<std::uint64_t>(h.generation) << 32 | h.index;
}

// A car whose model has wheels of its own needs no drawn stand-ins.
bool HasWheelNodes(const SceneObject& car) {
    return std::ranges::any_of(car.Children(),
                               [](const SceneObject* child) { return child->Get<WheelNode>(); });
}

// Alpha stays as it is, since AddWidget fades inert widgets through their opacity.
Color Shaded(Color c, bool inert) {
    if (!inert) return c;
    return {c.r * kInertShade, c.g * kInertShade, c.b * kInertShade, c.a};
}

UiDraw Element(UiKind kind, const UiBox& box, Color color) {
    UiDraw d;
    d.kind = kind;
    d.position = box.min;
    d.size = box.size;
    d.color = color;
    return d;
}

}  // namespace

// Clearing the vectors keeps their capacity, so a steady scene needs no new allocations for them.
// Camera, fog and view_ are left alone: without an active scene the frame carries the last ones.
void SceneRenderer::Reset() {
    frame_.meshes.clear();
    frame_.lines.clear();
    frame_.effects.clear();
    frame_.ui.clear();
    stats_ = {};
    follow_ = nullptr;
}

const RenderFrame& SceneRenderer::Build(const Engine& engine, Vec2 pixels,
                                        const SceneViewOptions& options) {
    Reset();
    layout_ = UiLayout(pixels);
    player_ = engine.Services().Get<PlayerVehicle>().Current();
    // AddMesh allows for null here and then falls back to the unit mesh, even where a model is
    // named.
    models_ = engine.Services().Find<ModelLibrary>();
    frame_.light.shadows = options.shadows;
    levelsOfDetail_ = options.levelsOfDetail;
    const SceneLight& light = engine.Services().Get<SceneLight>();
    frame_.light.color = light.color;
    frame_.light.ambient = light.ambient;
    frame_.light.direction = light.direction;
    frame_.sky.shown = true;
    frame_.sky.zenith = light.sky;
    if (const Scene* scene = engine.ActiveScene()) {
        AddCamera(*scene, options.camera);
        view_ =
            CameraMatrices::From(frame_.camera, layout_.Screen().size.x / layout_.Screen().size.y);
        AddFog(engine.Services().Get<SceneFog>());
        // Read once, so all effects in the frame measure their age from the same moment.
        const double now = scene->Clock().Time();
        for (const SceneObject* root : scene->Roots()) AddObject(*root, WorldPose{}, {}, now);
        AddInterface(*scene);
    }
    // Added after the widgets, so the frame lies over them.
    if (options.focused) {
        if (const auto* rect = options.focused->Get<UiRect>())
            AddFrame(layout_.BoxOf(*rect), kFocus, kFocusThickness * layout_.Scale());
    }
    // Comes last because its opaque rectangle has to hide the widgets and the focus frame as well.
    if (engine.CoverShown()) AddCover();
    // Counts interface draws, not objects: a health bar adds two, the focus frame four and the
    // cover two.
    stats_.widgets = static_cast<int>(frame_.ui.size());
    return frame_;
}

// Reuses the remembered camera object until it is gone, inactive or part of another scene, and
// only then searches by tag. The override supplies the eye when given; with neither, the fixed
// overview is used.
void SceneRenderer::AddCamera(const Scene& scene, const SceneObject* override) {
    SceneObject* camera = cameraObject_.Get();
    if (!camera || &camera->GetScene() != &scene || !camera->ActiveInHierarchy()) {
        camera = scene.FindWithTag("FollowCamera");
        cameraObject_ = camera;
    }
    // Starts from the defaults, so a field of view set by an earlier camera does not linger.
    frame_.camera = CameraView{};
    const FollowCamera* sceneFollow = camera ? camera->Get<FollowCamera>() : nullptr;
    // The free-fly view sees every car as it is; only the match's own camera fades them.
    follow_ = override ? nullptr : sceneFollow;
    if (!camera && override) {
        frame_.camera.position = override->placement.Position();
        frame_.camera.rotation = override->placement.Rotation();
        return;
    }
    if (!camera) {
        frame_.camera.position = kOverview;
        // Looks at the world origin: from (0, 70, -95) the direction is about (0, -0.59, 0.81),
        // some 36 degrees downwards. The left-handed variant matches cameras that look along +z.
        frame_.camera.rotation = glm::quatLookAtLH(glm::normalize(-kOverview), kUp);
        return;
    }
    const SceneObject& eye = override ? *override : *camera;
    frame_.camera.position = eye.placement.Position();
    frame_.camera.rotation = eye.placement.Rotation();
    // Taken from the scene's camera even when override supplies the position, so both views have
    // the same field of view.
    if (sceneFollow) frame_.camera.fovDegrees = sceneFollow->fieldOfView;
}

void SceneRenderer::AddFog(const SceneFog& fog) {
    frame_.fog = FogSettings{};
    frame_.fog.enabled = fog.enabled;
    frame_.fog.color = fog.color;
    frame_.fog.start = fog.startDistance;
    frame_.fog.end = fog.endDistance;
    // At least one metre, which keeps the divisions below away from zero.
    const float end = std::max(fog.endDistance, 1.0f);
    // Solves exp(-x) = 0.05, so x is about 3.0. With an end of 300 m the exponential density is
    // 0.01 per metre; the squared mode squares density * distance, hence the root there, giving
    // about 0.0058.
    const float depth = -std::log(kFogRemaining);
    switch (fog.mode) {
        case SceneFogMode::Exponential:
            frame_.fog.mode = FogMode::Exponential;
            frame_.fog.density = depth / end;
            break;
        case SceneFogMode::ExponentialSquared:
            frame_.fog.mode = FogMode::ExponentialSquared;
            frame_.fog.density = std::sqrt(depth) / end;
            break;
        default:
            frame_.fog.mode = FogMode::Linear;
            break;
    }
    frame_.clearColor = fog.enabled ? Color{fog.color.r, fog.color.g, fog.color.b, 1.0f} : kSky;
    // Far geometry fades into the fog, so the sky must meet it at the horizon in the same colour.
    frame_.sky.horizon = fog.enabled ? frame_.clearColor : kHaze;
}

void SceneRenderer::AddObject(const SceneObject& object, const WorldPose& parent, Lineage lineage,
                              double now) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.ActiveSelf() || object.IsDestroying()) return;
    const Placement& p = object.placement;
    // The local position is scaled and turned by the parent before being added: a parent at x = 10
    // with scale 2 and no rotation puts a child at local x = 3 at 16.
    const WorldPose pose{parent.position + parent.rotation * (parent.scale * p.localPosition),
                         parent.rotation * p.localRotation, parent.scale * p.localScale};
    // lineage is this call's own copy, so marks made here reach the objects below but not the
    // siblings.
    lineage.player = lineage.player || &object == player_;
    // The minimum keeps a part from being more solid than what it hangs on: 0.8 under a parent at
    // 0.4 draws at 0.4.
    if (follow_) lineage.opacity = std::min(lineage.opacity, follow_->OpacityOf(object));
    const bool ofPlayer = lineage.player;
    // A FillImage on an object with a UiRect is left to the interface, which would otherwise show
    // it a second time.
    const bool inInterface = object.Get<UiRect>() != nullptr;
    const LodGroup* lod = nullptr;
    for (const auto& c : object.Components()) {
        if (!c->IsShown()) continue;
        if (Is<LodGroup>(*c)) lod = static_cast<const LodGroup*>(c.get());
        if (Is<MeshHolder>(*c)) AddMesh(static_cast<const MeshHolder&>(*c), pose, lineage);
        if (Is<DrivableCar>(*c) && !HasWheelNodes(object))
            AddWheels(static_cast<const DrivableCar&>(*c), lineage.opacity);
        if (Is<WheelNode>(*c)) ++stats_.wheels;
        if (Is<EffectEmitter>(*c)) AddEffect(static_cast<const EffectEmitter&>(*c), pose, now);
        if (Is<LineWidget>(*c)) AddLine(static_cast<const LineWidget&>(*c));
        if (Is<FillImage>(*c) && !inInterface && !ofPlayer)
            AddWorldBar(static_cast<const FillImage&>(*c), pose);
    }
    // Chosen after the loop, once the LodGroup has been found. The level filters the children
    // only; this object's own meshes are drawn at any level.
    const int level = lod ? ChosenLevel(*lod, pose) : 0;
    for (const SceneObject* child : object.Children()) {
        if (!lod || lod->Draws(child, level)) AddObject(*child, pose, lineage, now);
    }
}

int SceneRenderer::ChosenLevel(const LodGroup& group, const WorldPose& pose) const {
    if (!levelsOfDetail_) return 0;
    const Vec3 centre = pose.position + pose.rotation * (pose.scale * group.center);
    // Mirrored objects have negative scales. For size 2 and scale (1, -3, 1) the diameter must be
    // 6; without abs the -3 would lose to 1 and give 2.
    const Vec3 scale = glm::abs(pose.scale);
    const float diameter = group.size * std::max({scale.x, scale.y, scale.z});
    const float height = LodGroup::ScreenHeight(diameter, view_.Depth(centre), view_.verticalFov);
    return group.LevelFor(height);
}

void SceneRenderer::AddMesh(const MeshHolder& mesh, const WorldPose& pose, Lineage lineage) {
    // Kinds index tables of kMeshKindCount entries, so others are skipped. The pattern needs no
    // such check, as unknown values draw plain.
    if (mesh.kind < 0 || mesh.kind >= kMeshKindCount) return;
    MeshDraw d;
    d.kind = static_cast<MeshKind>(mesh.kind);
    d.model = PoseMatrix(pose.position, pose.rotation, pose.scale);
    if (!mesh.model.empty() && models_) {
        d.modelMesh = models_->Find(mesh.model);
        d.shadowMesh = models_->Coarsest(mesh.model);
    }
    d.color = mesh.color;
    d.pattern = mesh.pattern;
    if (d.modelMesh) {
        // A model comes at its size and in its own paint.
        d.color = {1.0f, 1.0f, 1.0f, mesh.color.a};
        d.pattern = kPatternPlain;
    } else {
        // The size acts before the offset, so it does not stretch it. With offset y 0.5, size y 4
        // and pose scale 2, the mesh is 8 m tall and its centre lies 1 m above the object.
        d.model = glm::scale(glm::translate(d.model, mesh.offset), mesh.size);
    }
    d.textureOffset = mesh.textureOffset;
    // Added to the mesh's own offset; kTextureMetres converts the material's offset to the metres
    // MeshDraw expects.
    if (const SharedMaterial* material = mesh.material.Get())
        d.textureOffset += material->mainTextureOffset * SharedMaterial::kTextureMetres;
    d.burnt = mesh.burnt;
    // Nothing lies under the ground for it to shade.
    d.castsShadow = d.kind != MeshKind::Plane;
    d.opacity = lineage.opacity;
    frame_.meshes.push_back(d);
    ++stats_.meshes;
    if (d.opacity < 1.0f) ++stats_.seeThroughMeshes;
    // The fourth column is where the mesh's origin lands in the world, so a large mesh may be
    // partly visible and still not count.
    if (lineage.player && InView(Vec3(d.model[3]))) ++stats_.playerMeshes;
}

void SceneRenderer::AddWheels(const DrivableCar& car, float opacity) {
    if (!car.Car()) return;
    const float radius = car.wheelRadius;
    // The unit cylinder has radius 0.5, so x and z take the diameter. Radius 0.35 gives a width of
    // 0.245 m; radius 1 would give 0.7 and is held at 0.5.
    const Vec3 size{2.0f * radius, std::clamp(radius * 0.7f, 0.2f, 0.5f), 2.0f * radius};
    // The unit cylinder stands along y; a wheel's axle runs along the car's x.
    const Quat onItsSide = glm::angleAxis(glm::radians(90.0f), Vec3{0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 4; ++i) {
        // Used directly as a world pose; the pose of the tree walk is not applied to it.
        const Pose pose = car.WheelPose(i);
        MeshDraw d;
        d.kind = MeshKind::Cylinder;
        d.model = PoseMatrix(pose.position, pose.rotation * onItsSide, size);
        d.color = kTyre;
        d.opacity = opacity;
        d.pattern = kPatternRubber;
        frame_.meshes.push_back(d);
        ++stats_.meshes;
        if (opacity < 1.0f) ++stats_.seeThroughMeshes;
        ++stats_.wheels;
        if (&car.Owner() == player_ && InView(pose.position)) ++stats_.playerMeshes;
    }
}

void SceneRenderer::AddEffect(const EffectEmitter& emitter, const WorldPose& pose, double now) {
    // Spray is the last EffectKind, so a kind added after it is skipped until this bound moves.
    if (!emitter.Running(now) || emitter.kind < 0 ||
        emitter.kind > static_cast<int>(EffectKind::Spray))
        return;
    // The times are subtracted as doubles and narrowed afterwards, so the age stays precise late
    // in a long session.
    frame_.effects.push_back({static_cast<EffectKind>(emitter.kind), pose.position,
                              StableId(emitter), static_cast<float>(now - emitter.StartedAt()),
                              EffectEmitter::Throw(emitter.kind, pose.rotation)});
    ++stats_.effects;
}

void SceneRenderer::AddLine(const LineWidget& line) {
    frame_.lines.push_back({line.from, line.to, line.color, line.width});
    ++stats_.lines;
}

void SceneRenderer::AddWorldBar(const FillImage& bar, const WorldPose& pose) {
    // Points behind the camera must go before the division by clip.w, which would mirror them onto
    // the screen.
    if (view_.Depth(pose.position) <= view_.nearPlane ||
        glm::distance(pose.position, view_.position) > kBarMetres)
        return;
    const glm::vec4 clip = view_.viewProjection * glm::vec4(pose.position, 1.0f);
    const Vec2 ndc = Vec2(clip) / clip.w;
    const UiBox screen = layout_.Screen();
    // Maps -1..1 to pixels and flips y, as the interface counts downwards: on a 1920x1080 screen,
    // (0.5, 0.5) becomes (1440, 270).
    const Vec2 centre{(ndc.x * 0.5f + 0.5f) * screen.size.x, (0.5f - ndc.y * 0.5f) * screen.size.y};
    // Not dependent on distance, so near and far bars are equally large.
    const Vec2 size = Vec2{kBarWidth, kBarHeight} * layout_.Scale();
    const UiBox box{centre - size * 0.5f, size};
    frame_.ui.push_back(Element(UiKind::Rect, box, kBarBacking));
    UiDraw fill = Element(UiKind::FilledImage, box, bar.color);
    fill.fill = bar.fill;
    frame_.ui.push_back(fill);
}

void SceneRenderer::AddInterface(const Scene& scene) {
    UiTree::Visit(scene, layout_, [this](const UiNode& node) { AddWidget(node); });
}

// An object may carry several of these widgets. They share one box and are pushed as image, round,
// slider, text, which leaves the text on top.
void SceneRenderer::AddWidget(const UiNode& node) {
    const auto* image = node.object.Get<FillImage>();
    const auto* text = node.object.Get<TextWidget>();
    const auto* slider = node.object.Get<Slider>();
    const auto* round = node.object.Get<RoundImage>();
    if (!image && !text && !slider && !round) return;
    UiDraw base = Element(UiKind::Rect, node.box, Color::White());
    // The two factors multiply: an inert widget at opacity 0.5 is drawn at 0.3.
    base.opacity = std::clamp(node.opacity, 0.0f, 1.0f) * (node.inert ? kInertOpacity : 1.0f);
    // Where the object's own x and y axes land on the screen's plane: the turn of its y axis is
    // the on-screen rotation, and axes that swapped sides mirror it.
    const Quat turn = node.object.placement.localRotation;
    const Vec3 ex = turn * Vec3{1.0f, 0.0f, 0.0f};
    const Vec3 ey = turn * kUp;
    // Passing x before y measures the angle clockwise from straight up: an unturned y axis (0, 1)
    // gives 0 and one pointing right (1, 0) gives 90.
    base.rotationDegrees = glm::degrees(std::atan2(ey.x, ey.y));
    // The sign of the cross product tells whether the axes changed sides. A half turn about y
    // sends x to (-1, 0) and keeps y, giving -1 and a mirrored widget; a negative scale.x cancels
    // that.
    const float mirror = ex.x * ey.y - ex.y * ey.x < 0.0f ? -1.0f : 1.0f;
    const Vec3 scale = node.object.placement.localScale;
    base.scale = {scale.x * mirror, scale.y};
    if (image) {
        UiDraw d = base;
        d.kind = UiKind::FilledImage;
        d.color = Shaded(image->color, node.inert);
        d.fill = image->fill;
        frame_.ui.push_back(d);
    }
    if (round) {
        UiDraw d = base;
        d.kind = UiKind::Round;
        d.color = Shaded(round->color, node.inert);
        // Half the shorter side is the radius: a share of 0.25 in a 40x60 box draws a rim of 5
        // pixels. A share of 0 fills the disc.
        d.ring = std::clamp(round->ringShare, 0.0f, 1.0f) * 0.5f *
                 std::min(node.box.size.x, node.box.size.y);
        frame_.ui.push_back(d);
    }
    if (slider) {
        UiDraw d = base;
        d.kind = UiKind::FilledImage;
        d.color = Shaded(slider->color, node.inert);
        d.fill = slider->Fill();
        frame_.ui.push_back(d);
    }
    if (text) {
        UiDraw d = base;
        d.kind = UiKind::Text;
        d.color = Shaded(text->color, node.inert);
        d.text = text->text;
        d.fontSize = text->fontSize * node.scale;
        d.align = text->align;
        d.outline = text->outline;
        frame_.ui.push_back(d);
    }
}

// The bars lie outside the box, which stays uncovered. A 200x40 box at (100, 50) with thickness 3
// gets a top bar 206 wide from (97, 47). The bars overlap in the corners, which would show with a
// translucent colour.
void SceneRenderer::AddFrame(const UiBox& box, Color color, float thickness) {
    const Vec2 low = box.min - Vec2{thickness};
    const Vec2 outer = box.size + Vec2{2.0f * thickness};
    frame_.ui.push_back(Element(UiKind::Rect, {low, {outer.x, thickness}}, color));
    frame_.ui.push_back(
        Element(UiKind::Rect, {{low.x, box.min.y + box.size.y}, {outer.x, thickness}}, color));
    frame_.ui.push_back(Element(UiKind::Rect, {low, {thickness, outer.y}}, color));
    frame_.ui.push_back(
        Element(UiKind::Rect, {{box.min.x + box.size.x, low.y}, {thickness, outer.y}}, color));
}

void SceneRenderer::AddCover() {
    const UiBox screen = layout_.Screen();
    frame_.ui.push_back(Element(UiKind::Rect, screen, kCover));
    // The box is the whole screen, so align 1 centres the text across it and the non-zero height
    // centres it vertically.
    UiDraw text = Element(UiKind::Text, screen, Color::White());
    text.text = "Loading...";
    text.fontSize = kCoverFontSize * layout_.Scale();
    text.align = 1;
    frame_.ui.push_back(text);
}

// Tests a single point and feeds only the playerMeshes count. Comparing with w avoids a division,
// and w > 0 rejects points behind the camera. The near plane is not tested, so a point just in
// front of the eye still counts.
bool SceneRenderer::InView(const Vec3& point) const {
    const glm::vec4 clip = view_.viewProjection * glm::vec4(point, 1.0f);
    return clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w &&
           clip.z <= clip.w;
}

}  // namespace wf
