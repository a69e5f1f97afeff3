/*
 * Checks how a scene, written as JSON in each test, turns into the flat lists of meshes, effects,
 * lines and interface pieces that are drawn, along with the camera and light. A test opens its
 * scene, runs simulated time where motion or ageing matters, builds a frame and compares its
 * entries with the live objects or with numbers worked out by hand. Entries are found by index, so
 * the order of objects and components in the JSON is part of what is checked. Stats describe the
 * latest build, so they are read after it. The player's car has to be registered before a build
 * that should treat it differently from the others.
 */
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/models/ModelLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/SharedMaterial.h"
#include "tests/support/SceneJson.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// At this size one interface unit is one window pixel: a centred button 100 by 40 covers x 590 to
// 690 and y 340 to 380. The expected pixel positions below depend on it.
const Vec2 kWindow{1280, 720};

// Fields in extra are merged last, so they add to the two basic ones and would replace them if
// they had the same key.
json Mesh(int kind, const json& extra = json::object()) {
    json m = {{"type", "MeshHolder"}, {"kind", kind}};
    m.update(extra);
    return m;
}

// Angles are in degrees. The field of view is set here so that a test can tell that the frame
// takes it from the component.
json Camera(Vec3 at, Vec3 euler) {
    return {{"name", "Camera"},
            {"tag", "FollowCamera"},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {euler.x, euler.y, euler.z}},
            {"components", {{{"type", "FollowCamera"}, {"fieldOfView", 50}}}}};
}

// Leaves out the object's scale, so it equals the full transform only for an unscaled object. That
// suits library models, which are drawn at the size they were made.
Mat4 PoseFor(const SceneObject& o) {
    return glm::translate(Mat4{1.0f}, o.placement.Position()) *
           glm::mat4_cast(o.placement.Rotation());
}

// The fourth coordinate of 1 makes the matrix's translation count. Dropping it afterwards is right
// only for matrices without perspective, such as model matrices.
Vec3 Apply(const Mat4& m, Vec3 p) {
    return Vec3(m * glm::vec4(p, 1.0f));
}

// The test framework makes a new fixture for each test, so no renderer state passes between tests,
// while several builds within one test share the same renderer.
class SceneRendererTest : public WindowFixture {
  protected:
    // Returns a reference to the renderer's result, not a frame of the caller's own. A test that
    // needs old values after another build has to copy the frame.
    const RenderFrame& Build(SceneViewOptions options = {}, Vec2 window = kWindow) {
        return renderer_.Build(*engine_, window, options);
    }
    SceneRenderer renderer_;
};

// The parent's turn and its scale of 2 are there so that a model matrix built from the piece's
// local values alone would fail.
TEST_F(SceneRendererTest, MeshesStandWhereTheirObjectsPlacementAndOffsetPutThem) {
    Open({{"objects",
           {{{"name", "Parent"},
             {"position", {10, 0, 5}},
             {"rotation", {0, 90, 0}},
             {"scale", {2, 2, 2}},
             {"children",
              {{{"name", "Piece"},
                {"position", {1, 0.5, 0}},
                {"rotation", {0, 0, 30}},
                {"components",
                 {Mesh(0, {{"offset", {0, 0.25, 0.5}},
                           {"size", {1.5, 0.5, 3}},
                           {"color", {0.2, 0.4, 0.6}},
                           {"pattern", 2},
                           {"textureOffset", {0.5, 0.25}},
                           {"burnt", 0.75}})}}}}}}}}});
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.meshes.size(), 1u);
    const MeshDraw& d = frame.meshes[0];
    const Placement& p = At("/Parent/Piece").placement;
    // Corners of the unit box land where the placement puts the holder's offset box.
    for (Vec3 corner :
         {Vec3{-0.5f, -0.5f, -0.5f}, Vec3{0.5f, 0.5f, 0.5f}, Vec3{0.5f, -0.5f, 0.5f}}) {
        // The corner is stretched by the box size first, then shifted by the offset, then placed.
        // For the corner (0.5, 0.5, 0.5) that gives (0.75, 0.25, 1.5), then (0.75, 0.5, 2) in the
        // piece's own space, before the parent's scale and turn apply.
        const Vec3 expected = p.TransformPoint(Vec3{0, 0.25f, 0.5f} + corner * Vec3{1.5f, 0.5f, 3});
        EXPECT_LT(glm::distance(Apply(d.model, corner), expected), 1e-4f);
    }
    EXPECT_EQ(d.kind, MeshKind::Box);
    // The JSON gives three colour channels; the missing alpha comes out as 1.
    EXPECT_EQ(d.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(d.pattern, kPatternStripes);
    EXPECT_EQ(d.textureOffset, Vec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(d.burnt, 0.75f);
    EXPECT_TRUE(d.castsShadow);
}

TEST_F(SceneRendererTest, MeshesOfOneSharedMaterialScrollTogetherOnTopOfTheirOwnOffset) {
    Open({{"objects",
           {{{"name", "Water"},
             {"components", {{{"type", "SharedMaterial"}, {"mainTextureOffset", {0.25, 0.5}}}}}},
            {{"name", "Near"}, {"components", {Mesh(2, {{"material", "/Water"}})}}},
            {{"name", "Far"},
             {"components", {Mesh(2, {{"material", "/Water"}, {"textureOffset", {1, 0}}})}}},
            {{"name", "Dry"}, {"components", {Mesh(2)}}}}}});
    const RenderFrame& frame = Build();
    // The object that carries the material has no mesh and adds no entry, so the indices are Near,
    // Far and Dry.
    ASSERT_EQ(frame.meshes.size(), 3u);
    // A quarter and a half of a 2 m repeat.
    EXPECT_EQ(frame.meshes[0].textureOffset, Vec2(0.5f, 1.0f));
    // The shared offset is counted in repeats and the mesh's own in metres: 0.25 * 2 + 1 = 1.5
    // along the first axis and 0.5 * 2 + 0 = 1 along the second.
    EXPECT_EQ(frame.meshes[1].textureOffset, Vec2(1.5f, 1.0f));
    EXPECT_EQ(frame.meshes[2].textureOffset, Vec2(0.0f, 0.0f));
    // Changed on the live component without reopening the scene, so the next build has to read the
    // material again. Half a repeat is 1 m, which gives 1 for Near and 1 + 1 = 2 for Far.
    At("/Water").Get<SharedMaterial>()->mainTextureOffset = {0.5f, 0.0f};
    const RenderFrame& next = Build();
    EXPECT_EQ(next.meshes[0].textureOffset, Vec2(1.0f, 0.0f)) << "one change moves every mesh";
    EXPECT_EQ(next.meshes[1].textureOffset, Vec2(2.0f, 0.0f));
}

TEST_F(SceneRendererTest, OnlyShownMeshesOfKnownKindsAreDrawnAndGroundCastsNoShadow) {
    Open({{"objects",
           {{{"name", "Ground"}, {"components", {Mesh(2)}}},
            {{"name", "Ball"}, {"components", {Mesh(4)}}},
            {{"name", "Odd"}, {"components", {Mesh(9)}}},
            {{"name", "Hidden"}, {"active", false}, {"components", {Mesh(0)}}},
            {{"name", "Folded"},
             {"active", false},
             {"children", {{{"name", "Inner"}, {"components", {Mesh(1)}}}}}}}}});
    const RenderFrame& frame = Build();
    // Three of the five are left out for different reasons: kind 9 is not a known shape, Hidden is
    // inactive itself, and Inner is active but sits under an inactive parent.
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_EQ(frame.meshes[0].kind, MeshKind::Plane);
    EXPECT_FALSE(frame.meshes[0].castsShadow);
    EXPECT_EQ(frame.meshes[1].kind, MeshKind::Sphere);
    EXPECT_TRUE(frame.meshes[1].castsShadow);
    EXPECT_EQ(renderer_.Stats().meshes, 2);
}

TEST_F(SceneRendererTest, EveryDrivableCarGetsFourWheelsOnItsAxles) {
    Open({{"objects",
           {{{"name", "Floor"},
             {"position", {0, -0.5, 0}},
             {"scale", {50, 1, 50}},
             {"components", {{{"type", "BoxCollider"}}}}},
            {{"name", "Car"},
             {"position", {0, 1, 0}},
             {"rotation", {0, 40, 0}},
             {"components",
              {{{"type", "PhysicalBody"}, {"mass", 1400}},
               {{"type", "DrivableCar"}, {"wheelRadius", 0.5}}}}}}}});
    // The car moves during this time, so the wheels are compared with the poses the car reports
    // now and not with fixed numbers.
    Run(0.5f);
    const RenderFrame& frame = Build();
    const auto& car = *At("/Car").Get<DrivableCar>();
    ASSERT_EQ(frame.meshes.size(), 4u);
    EXPECT_EQ(renderer_.Stats().wheels, 4);
    for (int i = 0; i < 4; ++i) {
        const MeshDraw& w = frame.meshes[static_cast<std::size_t>(i)];
        EXPECT_EQ(w.kind, MeshKind::Cylinder);
        // The cylinder's origin is its centre, so mapping the zero point gives the wheel's centre.
        // Mesh i must also be wheel i, so the order of the wheels counts.
        EXPECT_LT(glm::distance(Apply(w.model, Vec3{0}), car.WheelPose(i).position), 1e-4f)
            << "wheel " << i;
        // The cylinder's own axis (y) runs along the car's x: the wheel stands on its tread.
        const Vec3 axle = glm::normalize(Vec3(w.model[1]));
        // The absolute value accepts an axle pointing to either side. The limit of 0.95 allows
        // about 18 degrees between the axle and the car's sideways direction.
        EXPECT_GT(std::abs(glm::dot(axle, At("/Car").placement.Right())), 0.95f) << "wheel " << i;
        // The length of a matrix column is the scale along that axis. The cylinder mesh is one
        // unit across, so a radius of 0.5 needs a scale of 1.
        EXPECT_NEAR(glm::length(Vec3(w.model[0])), 1.0f, 1e-3f) << "a diameter of twice the radius";
    }
}

// The holder's size, offset, colour and pattern are all set to values that would show if they
// leaked into the drawing. Of these only the colour's alpha may come through.
TEST_F(SceneRendererTest, AModelPieceDrawsItsLibraryMeshAtTheObjectsPoseInItsOwnPaint) {
    Open({{"objects",
           {{{"name", "Hood"},
             {"position", {3, 1, -2}},
             {"rotation", {0, 90, 0}},
             {"components",
              {Mesh(0, {{"model", "Brute/Hood"},
                        {"size", {2.07, 0.12, 1.2}},
                        {"offset", {0, 0.5, 0}},
                        {"color", {0.85, 0.8, 0.2, 0.5}},
                        {"pattern", 1}})}}}}}});
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.meshes.size(), 1u);
    const MeshDraw& d = frame.meshes[0];
    EXPECT_EQ(d.modelMesh, Service<ModelLibrary>().Find("Brute/Hood"));
    EXPECT_EQ(d.shadowMesh, Service<ModelLibrary>().Find("Brute/Hood#lod2"))
        << "its shadow is cast by its coarsest level";
    // Neither the holder's box size nor its offset: the model is made at its size.
    const Mat4 expected = PoseFor(At("/Hood"));
    for (int c = 0; c < 4; ++c)
        EXPECT_LT(glm::distance(glm::vec4(d.model[c]), glm::vec4(expected[c])), 1e-5f) << c;
    // The model brings its own paint, so the tint is white and the pattern plain, but the holder's
    // alpha of 0.5 still makes the piece translucent.
    EXPECT_EQ(d.color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(d.pattern, kPatternPlain);
}

TEST_F(SceneRendererTest, ACarWhoseModelHasWheelNodesGetsNoStandInWheels) {
    json wheels = json::array();
    for (int i = 0; i < 4; ++i) {
        // The index sets both side and end: odd wheels sit at x 1.3 and even ones at -1.3, while 0
        // and 1 are at z 1.6 and 2 and 3 at -1.6. The same index goes into the wheel node, tying
        // each piece to one wheel of the car.
        wheels.push_back(
            {{"name", "Wheel" + std::to_string(i)},
             {"position", {i % 2 ? 1.3 : -1.3, -0.05, i < 2 ? 1.6 : -1.6}},
             {"components",
              {Mesh(0, {{"model", "Brute/WheelFL"}}), {{"type", "WheelNode"}, {"wheel", i}}}}});
    }
    Open(
        {{"objects",
          {{{"name", "Floor"},
            {"position", {0, -0.5, 0}},
            {"scale", {50, 1, 50}},
            {"components", {{{"type", "BoxCollider"}}}}},
           {{"name", "Car"},
            {"position", {0, 1, 0}},
            {"components", {{{"type", "PhysicalBody"}, {"mass", 1400}}, {{"type", "DrivableCar"}}}},
            {"children", wheels}}}}});
    Run(0.2f);
    const RenderFrame& frame = Build();
    // Cylinders added beside the modelled wheels would make eight meshes. The wheel count below
    // stays at four because modelled wheels are counted too.
    ASSERT_EQ(frame.meshes.size(), 4u);
    for (const MeshDraw& d : frame.meshes) EXPECT_NE(d.modelMesh, nullptr) << "no cylinder";
    EXPECT_EQ(renderer_.Stats().wheels, 4);
}

TEST_F(SceneRendererTest, RunningEffectsKeepTheirIdAndAgeWhileBurstsEnd) {
    Open({{"objects",
           {{{"name", "Fire"},
             {"position", {1, 2, 3}},
             {"components", {{{"type", "EffectEmitter"}, {"kind", 1}}}}},
            {{"name", "Spark"},
             {"components", {{{"type", "EffectEmitter"}, {"kind", 4}, {"burstSeconds", 0.2}}}}}}}});
    // The spark is started by hand, while the fire is expected to burn without a call. Its 0.2
    // second burst is still going at the first build, after 0.1 seconds, and over by the second,
    // after 0.6.
    At("/Spark").Get<EffectEmitter>()->Play();
    Run(0.1f);
    // A copy, not a reference, because the ids and ages from this moment are compared with those
    // of a later build.
    const RenderFrame first = Build();
    ASSERT_EQ(first.effects.size(), 2u);
    EXPECT_EQ(first.effects[0].kind, EffectKind::LargeFire);
    EXPECT_EQ(first.effects[0].position, Vec3(1, 2, 3));
    EXPECT_NE(first.effects[0].id, first.effects[1].id);
    Run(0.5f);
    const RenderFrame& later = Build();
    ASSERT_EQ(later.effects.size(), 1u) << "the burst is over";
    EXPECT_EQ(later.effects[0].id, first.effects[0].id) << "the fire keeps its particles";
    // Age follows simulated time, so it grows by the half second run between the two builds. An
    // effect started afresh would have kept too small an age.
    EXPECT_NEAR(later.effects[0].age - first.effects[0].age, 0.5f, 0.02f);
}

TEST_F(SceneRendererTest, ShownLinesAreDrawnAsGiven) {
    Open({{"objects",
           {{{"name", "Laser"},
             {"components",
              {{{"type", "LineWidget"},
                {"from", {0, 1, 0}},
                {"to", {0, 1, 20}},
                {"width", 4},
                {"color", {1, 0, 0}}}}}},
            {{"name", "Off"}, {"active", false}, {"components", {{{"type", "LineWidget"}}}}}}}});
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.lines.size(), 1u);
    EXPECT_EQ(frame.lines[0].to, Vec3(0, 1, 20));
    EXPECT_FLOAT_EQ(frame.lines[0].width, 4.0f);
    EXPECT_EQ(frame.lines[0].color, Color::Red());
}

TEST_F(SceneRendererTest, TheInterfaceIsDrawnInTreeOrderWithOpacityGroupsAndScaledText) {
    // The label carries two drawable components under one rectangle, so it gives two entries, in
    // the order of its components and after its parent's image.
    Open(
        {{"objects",
          {{{"name", "Panel"},
            {"components", {{{"type", "UiRect"}, {"size", {400, 200}}, {"opacity", 0.5}}, Image()}},
            {"children",
             {{{"name", "Label"},
               {"components",
                {{{"type", "UiRect"},
                  {"anchoredPosition", {0, -50}},
                  {"size", {300, 40}},
                  {"opacity", 0.5}},
                 {{"type", "FillImage"}, {"fill", 0.25}, {"color", {0, 1, 0, 1}}},
                 {{"type", "TextWidget"}, {"text", "Cash"}, {"fontSize", 20}, {"align", 2}}}}},
              {{"name", "Bare"}, {"components", {{{"type", "UiRect"}}}}}}}}}}});
    // A window one and a half times the usual size in both directions, so sizes, offsets and fonts
    // are all multiplied by 1.5.
    const RenderFrame& frame = Build({}, {1920, 1080});
    ASSERT_EQ(frame.ui.size(), 3u) << "a rectangle with nothing on it draws nothing";
    EXPECT_EQ(frame.ui[0].kind, UiKind::FilledImage);
    EXPECT_FLOAT_EQ(frame.ui[0].opacity, 0.5f);
    const UiDraw& fill = frame.ui[1];
    const UiDraw& text = frame.ui[2];
    EXPECT_EQ(fill.kind, UiKind::FilledImage);
    EXPECT_FLOAT_EQ(fill.fill, 0.25f);
    // The panel's 0.5 times the label's own 0.5.
    EXPECT_FLOAT_EQ(fill.opacity, 0.25f) << "the panel's opacity multiplies into its children";
    EXPECT_EQ(text.kind, UiKind::Text);
    EXPECT_EQ(text.text, "Cash");
    EXPECT_FLOAT_EQ(text.fontSize, 30.0f) << "reference pixels at one and a half times";
    EXPECT_EQ(text.align, 2);
    // Position is the top left corner. The label's centre is 50 * 1.5 = 75 above the window's
    // centre, and half its scaled size of 450 by 60 is then taken off, giving (735, 435).
    EXPECT_EQ(text.position, Vec2(960 - 225, 540 - 75 - 30));
    EXPECT_EQ(text.size, Vec2(450, 60));
    EXPECT_EQ(renderer_.Stats().widgets, 3);
}

TEST_F(SceneRendererTest, AButtonThatCannotBePressedIsDrawnDimmedWithEverythingOnIt) {
    // Both buttons are alike except for name and state, so a difference in how they are drawn can
    // only come from whether they can be pressed.
    auto button = [](const char* name, bool interactable) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "UiRect"}, {"size", {200, 60}}},
                      {{"type", "FillImage"}, {"color", {0.8, 0.6, 0.4, 1}}},
                      {{"type", "Button"},
                       {"target", "/Counter"},
                       {"component", "PressCounter"},
                       {"operation", "Hit"},
                       {"interactable", interactable}}}},
                    {"children",
                     {{{"name", "Label"},
                       {"components",
                        {{{"type", "UiRect"}},
                         {{"type", "TextWidget"}, {"text", name}, {"color", {1, 1, 1, 1}}}}}}}}};
    };
    Open({{"objects", {CounterObject(), button("Live", true), button("Locked", false)}}});
    const RenderFrame& frame = Build();
    // A face and a label for each button, with each label right after its face. The counter object
    // that the buttons point at draws nothing.
    ASSERT_EQ(frame.ui.size(), 4u);
    const UiDraw& liveFace = frame.ui[0];
    const UiDraw& liveLabel = frame.ui[1];
    const UiDraw& lockedFace = frame.ui[2];
    const UiDraw& lockedLabel = frame.ui[3];
    EXPECT_EQ(liveFace.color, (Color{0.8f, 0.6f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(liveFace.opacity, 1.0f);
    EXPECT_EQ(liveLabel.color, Color::White());
    for (const UiDraw* d : {&lockedFace, &lockedLabel}) {
        EXPECT_LT(d->opacity, 1.0f);
        EXPECT_GT(d->opacity, 0.0f) << "dimmed, not hidden";
    }
    EXPECT_LT(lockedFace.color.r, 0.8f);
    // Red and green are darkened by the same factor, so their ratio stays 0.6 / 0.8 = 0.75.
    EXPECT_NEAR(lockedFace.color.g / lockedFace.color.r, 0.75f, 1e-5f) << "same hue, darker";
    EXPECT_LT(lockedLabel.color.r, 1.0f) << "its label dims with it";
    // Only the flag changes; the scene is not reopened. Face and label must both return to full
    // strength on the next build.
    At("/Locked").Get<Button>()->interactable = true;
    const RenderFrame& unlocked = Build();
    EXPECT_EQ(unlocked.ui[2].color, liveFace.color) << "drawn from its state each frame";
    EXPECT_FLOAT_EQ(unlocked.ui[3].opacity, 1.0f);
}

// Scene angles grow anticlockwise and drawn ones clockwise, so a plain roll changes sign. With
// half a turn about y the x axis points the other way: a roll of 30 then shows as 30 clockwise
// with x mirrored, not as -30.
TEST_F(SceneRendererTest, WidgetsTurnWithTheirLocalRotationAndMirrorWithANegativeScale) {
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 scale;
        float degrees;
        float scaleX;
    };
    const Case cases[] = {
        {"untouched", {0, 0, 0}, {1, 1, 1}, 0, 1},
        {"a turn about z shows anticlockwise", {0, 0, 30}, {1, 1, 1}, -30, 1},
        // The direction arrow: half a turn about y, then its roll.
        {"the arrow's frame turns the roll clockwise, mirrored", {0, 180, 30}, {1, 1, 1}, 30, -1},
        {"a negative x scale mirrors text", {0, 0, 0}, {-1, 1, 0}, 0, -1},
        {"popped score text", {0, 0, 0}, {1.7f, 1.7f, 0}, 0, 1.7f},
    };
    for (const Case& c : cases) {
        // Opening a scene replaces the one before it, so each case finds a single widget.
        Open({{"objects",
               {{{"name", "W"},
                 {"rotation", {c.euler.x, c.euler.y, c.euler.z}},
                 {"scale", {c.scale.x, c.scale.y, c.scale.z}},
                 {"components",
                  {{{"type", "UiRect"}}, {{"type", "TextWidget"}, {"text", "7"}}}}}}}});
        const RenderFrame& frame = Build();
        ASSERT_EQ(frame.ui.size(), 1u);
        // Angles a full turn apart count as equal: 330 against an expected -30 differs by 360,
        // which the remainder brings to 0.
        EXPECT_NEAR(std::remainder(frame.ui[0].rotationDegrees - c.degrees, 360.0f), 0.0f, 1e-3f)
            << c.what;
        EXPECT_NEAR(frame.ui[0].scale.x, c.scaleX, 1e-4f) << c.what;
        // Mirroring is expressed through x alone, so the vertical scale is expected positive. The
        // zero depth scale in the last two cases must not disturb the result.
        EXPECT_NEAR(frame.ui[0].scale.y, std::abs(c.scale.y), 1e-4f) << c.what;
    }
}

TEST_F(SceneRendererTest, TheCameraIsTheFollowCamerasObjectOrAnOverview) {
    Open({{"objects", {Camera({3, 4, 5}, {10, 20, 0})}}});
    const RenderFrame& followed = Build();
    EXPECT_EQ(followed.camera.position, Vec3(3, 4, 5));
    // The camera looks along its own +z axis, so turning that axis by the frame's rotation must
    // give the object's forward direction.
    EXPECT_LT(
        glm::distance(followed.camera.rotation * Vec3{0, 0, 1}, At("/Camera").placement.Forward()),
        1e-5f);
    EXPECT_FLOAT_EQ(followed.camera.fovDegrees, 50.0f);
    Open({{"objects", json::array()}});
    const RenderFrame& overview = Build();
    const Vec3 look = overview.camera.rotation * Vec3{0, 0, 1};
    // The direction from the camera to the origin is its negated position. A product above 0.999
    // means the view is aimed within about 2.6 degrees of it.
    EXPECT_GT(glm::dot(look, glm::normalize(-overview.camera.position)), 0.999f)
        << "looking at the middle of the arena";
    EXPECT_GT(overview.camera.position.y, 20.0f) << "from high up";
}

TEST_F(SceneRendererTest, ShadowsFollowTheOption) {
    Open({{"objects", json::array()}});
    EXPECT_TRUE(Build({.shadows = true}).light.shadows);
    EXPECT_FALSE(Build({.shadows = false}).light.shadows);
}

TEST_F(SceneRendererTest, TheFocusedButtonGetsAFrameAndTheCoverGoesOverEverything) {
    // The name has to be known before it can be loaded behind the cover. The test looks at the
    // cover alone, not at what the scene holds.
    engine_->Scenes().Add({"Next", "scenes/none.json"});
    Open({{"objects",
           {{{"name", "Ok"},
             {"components", {{{"type", "UiRect"}, {"size", {100, 40}}}, Image()}}}}}});
    const RenderFrame& focused = Build({.focused = &At("/Ok")});
    ASSERT_EQ(focused.ui.size(), 5u) << "the button and four edges";
    for (std::size_t i = 1; i < 5; ++i) {
        const UiDraw& edge = focused.ui[i];
        // An edge passes if it lies wholly to the left, right, top or bottom of the button's box.
        // Touching the border is allowed, which lets the frame sit flush against it.
        const bool outside = edge.position.x + edge.size.x <= 590.0f || edge.position.x >= 690.0f ||
                             edge.position.y + edge.size.y <= 340.0f || edge.position.y >= 380.0f;
        EXPECT_TRUE(outside) << "edge " << i << " lies round the box, not on it";
    }
    engine_->LoadBehindCover("Next");
    ASSERT_TRUE(engine_->CoverShown());
    const RenderFrame& covered = Build();
    ASSERT_GE(covered.ui.size(), 2u);
    // Later entries are painted over earlier ones, so the cover has to come at the end, followed
    // only by its text. Counting from the back keeps the check free of how many widgets lie
    // beneath.
    const UiDraw& cover = covered.ui[covered.ui.size() - 2];
    EXPECT_EQ(cover.size, kWindow);
    EXPECT_EQ(covered.ui.back().text, "Loading...");
}

// Two of the three meshes belong to the player, one on the car itself and one on its child, so the
// count has to take in the whole subtree. The rival is in view as well and must not be counted.
TEST_F(SceneRendererTest, PlayerMeshesCountOnlyWhenTheCameraSeesThem) {
    Open({{"objects",
           {{{"name", "Car"},
             {"position", {0, 0, 10}},
             {"components", {Mesh(0)}},
             {"children", {{{"name", "Roof"}, {"components", {Mesh(0)}}}}}},
            {{"name", "Rival"}, {"position", {0, 0, 12}}, {"components", {Mesh(0)}}},
            Camera({0, 2, 0}, {0, 0, 0})}}});
    Service<PlayerVehicle>().Register(At("/Car"), {});
    Build();
    EXPECT_EQ(renderer_.Stats().meshes, 3);
    EXPECT_EQ(renderer_.Stats().playerMeshes, 2);
    // Half a turn about y points the camera along -z, away from the cars at z 10 and 12.
    At("/Camera").placement.localRotation = EulerDegrees({0, 180, 0});
    Build();
    EXPECT_EQ(renderer_.Stats().meshes, 3) << "still drawn";
    EXPECT_EQ(renderer_.Stats().playerMeshes, 0) << "but behind the camera";
}

// These bars have no interface rectangle; their place on screen comes from projecting the object's
// position. Rival is ahead of the camera, Behind is at its back, and Mine is ahead too but belongs
// to the player.
TEST_F(SceneRendererTest, CarsHealthBarsHangOverThemOnScreenButNotThePlayers) {
    Open({{"objects",
           {Camera({0, 2, 0}, {0, 0, 0}),
            {{"name", "Rival"},
             {"position", {0, 2, 20}},
             {"children",
              {{{"name", "Bar"}, {"components", {{{"type", "FillImage"}, {"fill", 0.4}}}}}}}},
            {{"name", "Behind"},
             {"position", {0, 2, -20}},
             {"components", {{{"type", "FillImage"}}}}},
            {{"name", "Mine"},
             {"position", {3, 2, 20}},
             {"children", {{{"name", "Bar"}, {"components", {{{"type", "FillImage"}}}}}}}}}}});
    Service<PlayerVehicle>().Register(At("/Mine"), {});
    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.ui.size(), 2u) << "backing and fill of the rival's bar only";
    EXPECT_EQ(frame.ui[0].kind, UiKind::Rect);
    EXPECT_EQ(frame.ui[1].kind, UiKind::FilledImage);
    EXPECT_FLOAT_EQ(frame.ui[1].fill, 0.4f);
    // The fill entry covers the bar's full width and carries its share of 0.4 separately. A
    // rectangle cut down to that share from one side would have its centre away from 640.
    const Vec2 centre = frame.ui[1].position + frame.ui[1].size * 0.5f;
    EXPECT_NEAR(centre.x, 640.0f, 0.5f) << "straight ahead, level with the camera";
    EXPECT_NEAR(centre.y, 360.0f, 0.5f);
}

TEST_F(SceneRendererTest, ACarTheFollowCameraFadesIsDrawnSeeThroughWheelsAndAll) {
    // The player's car faces +x; the camera stands behind it towards -x, where one rival sits
    // in the sight line and another stands well off to the side.
    const auto car = [](const std::string& name, Vec3 at, Color color) {
        json c = CarObject(name, at);
        // A quarter turn about y points the car's forward axis from +z to +x.
        c["rotation"] = {0, 90, 0};
        c["children"] = {
            {{"name", "Body"},
             {"position", {0, 0.45, 0}},
             {"components",
              {Mesh(0, {{"size", {2.0, 1.0, 4.2}}, {"color", {color.r, color.g, color.b}}})}}}};
        return c;
    };
    Open({{"objects",
           {Floor(),
            car("Player", {0, 0.6f, 0}, {1, 0, 0, 1}),
            car("InTheWay", {-5, 0.6f, 0}, {0, 1, 0, 1}),
            car("Aside", {-5, 0.6f, 25}, {0, 0, 1, 1}),
            {{"name", "Camera"},
             {"tag", "FollowCamera"},
             {"components", {{{"type", "FollowCamera"}, {"height", 2.0}}}}}}}});
    Service<PlayerVehicle>().Register(At("/Player"), {});
    // The follow camera needs time to take its place behind the player and to fade the car in
    // between. Building at once would test neither.
    Run(0.5f);
    // Confirms that the camera itself has chosen the rival, so a failure further down points to
    // the drawing and not to the choice.
    ASSERT_TRUE(At("/Camera").Get<FollowCamera>()->SeeThrough(At("/InTheWay")));
    const RenderFrame& frame = Build();
    int seeThrough = 0;
    for (const MeshDraw& d : frame.meshes) {
        if (d.opacity < 1.0f) {
            ++seeThrough;
            EXPECT_NEAR(d.opacity, At("/Camera").Get<FollowCamera>()->fadedOpacity, 1e-4f);
            if (d.kind == MeshKind::Box) {
                // Fading is carried by the opacity alone; the paint keeps its alpha of 1. Green
                // also shows that the faded body is the rival in the way, not the red player or
                // the blue car aside.
                EXPECT_EQ(d.color, (Color{0, 1, 0, 1}));
            }
        }
    }
    EXPECT_EQ(seeThrough, 5) << "the rival's body and its four wheels";
    EXPECT_EQ(renderer_.Stats().seeThroughMeshes, 5);
    // The floor has no mesh of its own, and the faded car stays in the list, so the total is 15.
    EXPECT_EQ(frame.meshes.size(), 3u * 5u) << "three cars of a body and four wheels each";
}

}  // namespace
}  // namespace wf::test
