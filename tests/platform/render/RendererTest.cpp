/*
 * Draws small hand-made frames with the real Renderer in a hidden window, and judges them by the
 * pixels of a saved screenshot or by the counters of the last frame. The fixture gives each test a
 * new window and renderer, Render turns a frame into an Image, and PixelOf finds the pixel where a
 * world point should appear. Many tests draw twice with one thing changed and compare the two, so
 * they need few absolute colours. Counter checks work the same way, with the difference in
 * triangles or draw calls telling which passes drew an object.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "platform/models/ModelMesh.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/StillCasters.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

using test::Difference;
using test::Image;
using test::Place;

// Interface tests below use fixed pixel positions that fit this size, so a change here means going
// through them as well.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

MeshDraw Mesh(MeshKind kind, const Mat4& model, Color color) {
    MeshDraw m;
    m.kind = kind;
    m.model = model;
    m.color = color;
    return m;
}

// The unit plane stretched to 60 m a side. It lies at y = 0, which is why tests look for floor
// points at that height.
MeshDraw Floor(Color color = {0.5f, 0.5f, 0.5f, 1}) {
    return Mesh(MeshKind::Plane, Place({0, 0, 0}, {60, 1, 60}), color);
}

UiDraw Ui(UiKind kind, Vec2 position, Vec2 size, Color color) {
    UiDraw d;
    d.kind = kind;
    d.position = position;
    d.size = size;
    d.color = color;
    return d;
}

// Where a world point lands in a kWidth x kHeight screenshot.
glm::ivec2 PixelOf(const CameraView& view, const Vec3& world) {
    const CameraMatrices m = CameraMatrices::From(view, static_cast<float>(kWidth) / kHeight);
    const glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
    // The division by w makes the perspective. It only makes sense for points in front of the
    // camera, where w is positive.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to pixels and turns y over, since it points up here while picture rows count down
    // from the top. The middle (0, 0) lands on (160, 90), and (0.5, 0.5) on (240, 45).
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
            static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
}

class RendererTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        window_ = test::OpenHiddenWindow(kWidth, kHeight, &why);
        if (!window_) GTEST_SKIP() << "no display for GL tests: " << why;
        renderer_ = std::make_unique<Renderer>(*window_);
        // A fatal failure in SetUp keeps the test body from running, so tests may use renderer_
        // without checking it.
        ASSERT_TRUE(renderer_->Ready()) << renderer_->Error();
    }
    void TearDown() override {
        // The renderer was built on the window and has to go first. After a skipped SetUp both are
        // null and reset does nothing.
        renderer_.reset();
        window_.reset();
    }

    // Draws exactly one frame, so LastStats afterwards tells of that frame. The name only goes
    // into the file name, as a help when screenshots are kept.
    Image Render(const RenderFrame& frame, const std::string& name) {
        renderer_->Draw(frame);
        const std::string path = test::TempPng(name);
        EXPECT_TRUE(renderer_->SaveScreenshot(path));
        Image image = test::LoadPng(path);
        test::RemoveUnlessKept(path);
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }

    // A red box ahead of the camera on a grey floor, under a dark sky.
    static RenderFrame BoxScene() {
        RenderFrame frame;
        frame.camera = test::LookAt({0, 1.5f, -4}, {0, 0.5f, 0});
        frame.clearColor = {0.05f, 0.08f, 0.2f, 1};
        // The order matters: tests reach the floor as meshes[0] and the box as meshes[1].
        frame.meshes = {
            Floor(), Mesh(MeshKind::Box, Place({0, 0.5f, 0}, {1, 1, 1}), {0.9f, 0.05f, 0.05f, 1})};
        return frame;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(RendererTest, DrawsTheBoxTheFloorTheTextAndTheFilledImage) {
    RenderFrame frame = BoxScene();
    UiDraw score = Ui(UiKind::Text, {6, 4}, {0, 0}, Color::White());
    score.text = "SCORE 120";
    score.fontSize = 22;
    UiDraw bar = Ui(UiKind::FilledImage, {200, 140}, {100, 24}, {0.1f, 0.9f, 0.1f, 1});
    bar.fill = 0.5f;
    frame.ui = {score, bar};
    const Image image = Render(frame, "box");
    ASSERT_FALSE(image.Empty());

    const auto centre = image.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 120) << "centre is the red box";
    EXPECT_GT(centre[0], centre[1] + 60);
    EXPECT_GT(centre[0], centre[2] + 60);
    // One pixel near the top edge for the sky and one near the bottom left corner for the floor.
    for (const auto& other : {image.At(kWidth / 2, 3), image.At(15, kHeight - 10)}) {  // sky, floor
        EXPECT_LT(other[0], other[1] + 40) << "sky and floor are not red";
    }
    const auto floor = image.At(15, kHeight - 10);
    EXPECT_NEAR(floor[0], floor[2], 25) << "the floor is grey";

    // The bar covers x from 200 to 300 and y from 140 to 164. Filled to 0.5 it ends at x = 250, so
    // these are the middles of the filled and the empty half.
    const auto filled = image.At(225, 152), unfilled = image.At(275, 152);
    EXPECT_GT(Difference(filled, unfilled), 100);
    EXPECT_GT(filled[1], 150) << "the filled half is green";

    // Looks for blue, which white text has in full while the sky behind it is dark. The area
    // begins at the text's position and is a little taller than its 22 pixel font.
    int bright = 0;
    for (int y = 4; y < 30; ++y) {
        for (int x = 6; x < 130; ++x) bright += image.At(x, y)[2] > 200 ? 1 : 0;
    }
    EXPECT_GT(bright, 40) << "the score text shows in white";
    EXPECT_GT(image.DistinctColours(), 50u) << "the picture is not blank";
}

TEST_F(RendererTest, FogTurnsAFarBoxIntoTheFogColour) {
    struct Case {
        const char* name;
        FogMode mode;
        float end;
        float density;
    };
    const Color haze{0.55f, 0.6f, 0.68f, 1};
    RenderFrame frame;
    frame.camera = test::LookAt({0, 0, 0}, {0, 0, 1});
    // The background has the colour of the fog, so a box wholly lost in fog cannot be told from
    // the corner pixel taken as sky.
    frame.clearColor = haze;
    frame.fog.color = haze;
    frame.meshes = {Mesh(MeshKind::Box, Place({0, 0, 20}, {6, 6, 1}), {0.8f, 0.1f, 0.1f, 1})};
    const Image clear = Render(frame, "nofog");
    const auto sky = clear.At(5, 5);
    ASSERT_GT(Difference(clear.At(kWidth / 2, kHeight / 2), sky), 100)
        << "without fog the box stands out";

    // The box's front is 19.5 m away. Linear fog is complete at 5 m, long before it. By the usual
    // formulas exp(-0.5 * 19.5) and exp(-(0.3 * 19.5)²) leave less than a hundredth of a percent
    // of the box's own colour.
    for (const Case& c : {Case{"linear", FogMode::Linear, 5.0f, 0.0f},
                          Case{"exp", FogMode::Exponential, 300.0f, 0.5f},
                          Case{"exp2", FogMode::ExponentialSquared, 300.0f, 0.3f}}) {
        frame.fog.enabled = true;
        frame.fog.mode = c.mode;
        frame.fog.start = 0.0f;
        frame.fog.end = c.end;
        frame.fog.density = c.density;
        const Image fogged = Render(frame, c.name);
        EXPECT_LT(Difference(fogged.At(kWidth / 2, kHeight / 2), sky), 8) << c.name;
    }
    // light fog leaves a near box mostly its own colour
    frame.fog = {true, haze, FogMode::Linear, 0.0f, 300.0f, 0.01f};
    // At 19.5 of 300 m linear fog covers only 6.5 percent, so the box must still stand out.
    EXPECT_GT(Difference(Render(frame, "thin").At(kWidth / 2, kHeight / 2), sky), 80);
}

TEST_F(RendererTest, AFloatingBoxShadowsTheFloorOnlyWithShadowsOn) {
    RenderFrame frame;
    frame.camera = test::LookAt({0, 6, -6}, {0, 0, 0});
    // Almost straight down, so the shadow lies right under the box: from a height of 1.5 m it
    // shifts by less than 0.1 m, and the box is 1.2 m wide.
    frame.light.direction = {0.05f, -1.0f, 0.02f};
    frame.meshes = {
        Floor({0.7f, 0.7f, 0.7f, 1}),
        Mesh(MeshKind::Box, Place({0, 1.5f, 0}, {1.2f, 1, 1.2f}), {0.2f, 0.3f, 0.9f, 1})};
    // The floor point under the box is in plain view. The line from the camera passes the height
    // of the box's underside at z = -1, in front of the box's near face at z = -0.6.
    const glm::ivec2 below = PixelOf(frame.camera, {0, 0, 0});
    const glm::ivec2 aside = PixelOf(frame.camera, {2.5f, 0, 0});

    frame.light.shadows = true;
    const Image on = Render(frame, "shadow_on");
    frame.light.shadows = false;
    const Image off = Render(frame, "shadow_off");
    EXPECT_LT(on.At(below.x, below.y)[0] + 40, off.At(below.x, below.y)[0])
        << "the floor under the box is darker";
    EXPECT_LT(Difference(on.At(aside.x, aside.y), off.At(aside.x, aside.y)), 6)
        << "open floor is lit the same";

    frame.light.shadows = true;
    // With shadows on but the only box not casting, the spot must look as it does with shadows
    // off.
    frame.meshes[1].castsShadow = false;
    EXPECT_LT(Difference(Render(frame, "no_caster").At(below.x, below.y), off.At(below.x, below.y)),
              6);
}

TEST_F(RendererTest, AStillCastersShadowIsKeptAndGoesTheFrameItDoes) {
    RenderFrame frame;
    frame.camera = test::LookAt({0, 6, -6}, {0, 0, 0});
    frame.light.direction = {0.05f, -1.0f, 0.02f};
    frame.light.shadows = true;
    frame.meshes = {
        Floor({0.7f, 0.7f, 0.7f, 1}),
        Mesh(MeshKind::Box, Place({0, 1.5f, 0}, {1.2f, 1, 1.2f}), {0.2f, 0.3f, 0.9f, 1}),
        Mesh(MeshKind::Box, Place({2.5f, 1.5f, 0}, {1.2f, 1, 1.2f}), {0.9f, 0.3f, 0.2f, 1})};
    const glm::ivec2 below = PixelOf(frame.camera, {0, 0, 0});
    const glm::ivec2 belowOther = PixelOf(frame.camera, {2.5f, 0, 0});
    const Image first = Render(frame, "kept_first");
    // Nothing has settled in the first frame, so its count includes every caster in the shadow
    // pass and serves as the upper mark below.
    const std::int64_t everyCasterTriangles = renderer_->LastStats().triangles;
    int redraws = 0;
    for (int i = 0; i < StillCasters::kSettleFrames; ++i) {
        renderer_->Draw(frame);
        // Added up before the bare frame is drawn, because that one replaces the stats.
        redraws += renderer_->LastStats().keptShadowRedraws;
        // A frame drawn without shadows, as between a benchmark's frames, forgets nothing.
        RenderFrame bare = frame;
        bare.light.shadows = false;
        renderer_->Draw(bare);
    }
    // Counted over all the frames: once the boxes have stood still long enough they go into the
    // kept map in one redraw, and the bare frames neither delay nor repeat it. Fatal, because the
    // rest of the test needs a settled map.
    ASSERT_EQ(redraws, 1) << "the boxes settled once";
    const Image kept = Render(frame, "kept_settled");
    EXPECT_LT(renderer_->LastStats().triangles, everyCasterTriangles)
        << "kept casters are not drawn again";
    EXPECT_LT(Difference(kept.At(below.x, below.y), first.At(below.x, below.y)), 24)
        << "the kept map shades the floor as the frame's did";
    // The pixel near the bottom edge shows open floor and serves as the lit shade here and below.
    EXPECT_LT(kept.At(below.x, below.y)[0] + 40, first.At(kWidth / 2, kHeight - 4)[0])
        << "and the floor under the box is still dark";

    frame.meshes.pop_back();  // the other box is gone: its shadow with it, at once
    const Image gone = Render(frame, "kept_gone");
    // The map is redrawn in the very frame the box is missing from. A later redraw would show a
    // shadow without its box until then.
    EXPECT_EQ(renderer_->LastStats().keptShadowRedraws, 1);
    EXPECT_LT(Difference(gone.At(belowOther.x, belowOther.y), first.At(kWidth / 2, kHeight - 4)),
              12)
        << "no shadow stays behind where the box stood";
    // Redrawing for the box that left must not lose the casters that are still there.
    EXPECT_LT(gone.At(below.x, below.y)[0] + 40, first.At(kWidth / 2, kHeight - 4)[0])
        << "the box that stays keeps its shadow";
}

// A closed box of `divisions` squared quads a face, from `low` to `high`, wound outwards.
ModelMesh BoxModel(Vec3 low, Vec3 high, int divisions) {
    ModelMesh mesh;
    const std::vector<MeshVertex> unit = MeshLibrary::Build(MeshKind::Box);
    for (std::size_t t = 0; t < unit.size(); t += 3) {
        const Vec3 a = unit[t].position, b = unit[t + 1].position, c = unit[t + 2].position;
        // Split each triangle into divisions^2 smaller ones over its two edges.
        const float step = 1.0f / static_cast<float>(divisions);
        // With 4 divisions the inner loop gives 4 + 3 + 2 + 1 = 10 small triangles and the second
        // add 6 more: 16 for each of the box's 12 triangles, 192 in all. With 1 division it is the
        // plain 12.
        for (int i = 0; i < divisions; ++i) {
            for (int j = 0; j + i < divisions; ++j) {
                const auto p = [&](float u, float v) {
                    // Walks from corner a along two edges, then adds 0.5 to bring the unit box
                    // from -0.5..0.5 to 0..1. That makes q the share of the way from low to high
                    // on each axis.
                    const Vec3 q = a + (b - a) * u + (c - a) * v + Vec3{0.5f};
                    return low + q * (high - low);
                };
                const float u = static_cast<float>(i) * step, v = static_cast<float>(j) * step;
                const auto add = [&](Vec3 x, Vec3 y, Vec3 z) {
                    // Every triangle gets three vertices of its own, so the indices simply count
                    // on from the present size and no corner is shared. The unit box's normals
                    // still fit, because the box is only stretched along its axes.
                    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
                    for (const Vec3& at : {x, y, z}) mesh.vertices.push_back({at, unit[t].normal});
                    for (std::uint32_t k = 0; k < 3; ++k) mesh.indices.push_back(base + k);
                };
                add(p(u, v), p(u + step, v), p(u, v + step));
                // This is the other half of each small square. Along the slanted edge that half
                // would lie outside the big triangle, so it is left out there.
                if (i + j + 1 < divisions)
                    add(p(u + step, v), p(u + step, v + step), p(u, v + step));
            }
        }
    }
    return mesh;
}

TEST_F(RendererTest, AModelCastsItsShadowMeshAtItsOwnPose) {
    // The shadow mesh stands 2.5 m to the side of the drawn one in their shared frame, so the
    // shadow shows which of the two the shadow pass drew, and where.
    const ModelMesh fine = BoxModel(Vec3{-0.6f, -0.5f, -0.6f}, Vec3{0.6f, 0.5f, 0.6f}, 4);
    const ModelMesh aside = BoxModel(Vec3{1.9f, -0.5f, -0.6f}, Vec3{3.1f, 0.5f, 0.6f}, 1);
    RenderFrame frame;
    frame.camera = test::LookAt({1.25f, 7, -6}, {1.25f, 0, 0});
    frame.light.direction = {0.05f, -1.0f, 0.02f};
    MeshDraw model = Mesh(MeshKind::Box, Place({0, 1.5f, 0}, Vec3{1.0f}), {0.2f, 0.3f, 0.9f, 1});
    // The draw holds only the address of the mesh, so both models must live until the last frame
    // that uses them is drawn.
    model.modelMesh = &fine;
    frame.meshes = {Floor({0.7f, 0.7f, 0.7f, 1}), model};
    const glm::ivec2 below = PixelOf(frame.camera, {0, 0, 0});
    const glm::ivec2 belowAside = PixelOf(frame.camera, {2.5f, 0, 0});

    const Image own = Render(frame, "own_shadow");
    // Read before the next Render, which replaces the stats.
    const std::int64_t ownTriangles = renderer_->LastStats().triangles;
    frame.meshes[1].shadowMesh = &aside;
    const Image moved = Render(frame, "shadow_mesh");
    const std::int64_t movedTriangles = renderer_->LastStats().triangles;

    // The lit pass is the same in both frames and cancels out. What remains is the shadow pass:
    // 192 triangles for the fine box less 12 for the plain one.
    EXPECT_EQ(ownTriangles - movedTriangles,
              static_cast<std::int64_t>(fine.TriangleCount() - aside.TriangleCount()))
        << "the shadow pass draws the shadow mesh instead";
    // The spot to the side is lit in the first picture and dark in the second; the check after
    // this one expects the reverse under the drawn box.
    EXPECT_GT(own.At(belowAside.x, belowAside.y)[0], moved.At(belowAside.x, belowAside.y)[0] + 40)
        << "the shadow mesh casts, placed by the draw's own placement";
    EXPECT_GT(moved.At(below.x, below.y)[0], own.At(below.x, below.y)[0] + 40)
        << "the drawn mesh casts nothing of its own";
}

TEST_F(RendererTest, ACasterFarOutsideTheLightsVolumeIsLeftOutOfTheShadowPass) {
    RenderFrame frame = BoxScene();
    frame.light.shadows = true;
    renderer_->Draw(frame);
    const RenderStats one = renderer_->LastStats();
    // Behind the camera, well outside the shadowed slice but inside the far plane.
    frame.meshes.push_back(Mesh(MeshKind::Box, Place({0, 0.5f, -400}, Vec3{1.0f}), Color::Green()));
    renderer_->Draw(frame);
    // A box has 12 triangles, so 12 more means one pass. Although it lies behind the camera it
    // still counts in the lit pass, but the shadow pass leaves it out.
    EXPECT_EQ(renderer_->LastStats().triangles, one.triangles + 12) << "drawn lit, not cast";
    // The same box moved next to the first, so only its place can explain the second 12 triangles.
    frame.meshes.back().model = Place({1.5f, 0.5f, 0}, Vec3{1.0f});
    renderer_->Draw(frame);
    EXPECT_EQ(renderer_->LastStats().triangles, one.triangles + 24) << "a near box casts";
}

TEST_F(RendererTest, RoundMeshesCastFromTheirCoarserShapes) {
    RenderFrame frame = BoxScene();
    frame.light.shadows = true;
    renderer_->Draw(frame);
    const RenderStats one = renderer_->LastStats();
    for (MeshKind kind : {MeshKind::Cylinder, MeshKind::Sphere}) {
        frame.meshes.push_back(Mesh(kind, Place({1.5f, 0.5f, 0}, Vec3{1.0f}), Color::Green()));
        renderer_->Draw(frame);
        // The expected counts come from the meshes themselves, so the test holds when the
        // roundness constants change. Full detail is expected for the lit pass and the coarse mesh
        // for the shadow pass.
        const auto triangles = [&](int segments) {
            return static_cast<std::int64_t>(MeshLibrary::Build(kind, segments).size() / 3);
        };
        EXPECT_EQ(renderer_->LastStats().triangles,
                  one.triangles + triangles(MeshLibrary::kRoundSegments) +
                      triangles(MeshLibrary::kShadowRoundSegments));
        // Without a real difference between the two, the sum above could not tell which mesh was
        // cast.
        EXPECT_LT(triangles(MeshLibrary::kShadowRoundSegments),
                  triangles(MeshLibrary::kRoundSegments));
        // Takes the mesh away again, so each kind is measured against the same scene.
        frame.meshes.pop_back();
    }
}

TEST_F(RendererTest, PatternsLieInMetresAndScrollWithTheOffset) {
    RenderFrame frame;
    // Looks almost straight down. The small step back in z keeps the view from running exactly
    // along the up vector, which LookAt cannot level.
    frame.camera = test::LookAt({0.0f, 8, -0.01f}, {0, 0, 0});
    frame.light.shadows = false;
    MeshDraw floor = Floor({0.8f, 0.8f, 0.8f, 1});
    // Both points are middles of neighbouring 1 m cells, as far from the cells' edges as they can
    // be.
    const glm::ivec2 a = PixelOf(frame.camera, {0.5f, 0, 0.5f});
    const glm::ivec2 b = PixelOf(frame.camera, {1.5f, 0, 0.5f});

    frame.meshes = {floor};
    const Image plain = Render(frame, "plain");
    // The unpatterned floor has the same shade at both points, so a difference found below comes
    // from the pattern and not from the light.
    EXPECT_LT(Difference(plain.At(a.x, a.y), plain.At(b.x, b.y)), 6);

    floor.pattern = kPatternChecker;
    frame.meshes = {floor};
    const Image checker = Render(frame, "checker");
    EXPECT_GT(Difference(checker.At(a.x, a.y), checker.At(b.x, b.y)), 40)
        << "neighbouring 1 m cells differ";

    floor.textureOffset = {1.0f, 0.0f};
    frame.meshes = {floor};
    const Image scrolled = Render(frame, "scrolled");
    // After one metre of scroll, the first point must show what the second showed before.
    EXPECT_LT(Difference(scrolled.At(a.x, a.y), checker.At(b.x, b.y)), 6)
        << "one metre of scroll swaps the cells";

    floor.textureOffset = {};
    floor.pattern = kPatternStripes;  // diagonal bands, a metre wide each
    frame.meshes = {floor};
    const Image stripes = Render(frame, "stripes");
    // Here x + z is 0.5, and 1.5 at the next point. For the checker's points it is 1 and 2, whole
    // metres where a diagonal band may just be changing.
    const glm::ivec2 c = PixelOf(frame.camera, {0.25f, 0, 0.25f});
    const glm::ivec2 d = PixelOf(frame.camera, {1.25f, 0, 0.25f});
    EXPECT_GT(Difference(stripes.At(c.x, c.y), stripes.At(d.x, d.y)), 40);

    floor.pattern = kPatternNoise;
    frame.meshes = {floor};
    EXPECT_GT(Render(frame, "noise").DistinctColours(), 40u) << "noise has many shades";
}

TEST_F(RendererTest, BurntWrecksAreDarker) {
    RenderFrame frame = BoxScene();
    const auto fresh = Render(frame, "fresh").At(kWidth / 2, kHeight / 2);
    frame.meshes[1].burnt = 1.0f;
    const auto wreck = Render(frame, "burnt").At(kWidth / 2, kHeight / 2);
    // Compares the red channel, the one the box's colour is strong in.
    EXPECT_LT(wreck[0] + 60, fresh[0]);
}

TEST_F(RendererTest, InstancesOfOneKindShareADrawCall) {
    RenderFrame frame = BoxScene();
    frame.light.shadows = false;
    renderer_->Draw(frame);
    const RenderStats few = renderer_->LastStats();
    for (int i = 0; i < 200; ++i) {
        // Places a grid in front of the camera: box 45 is in row 2 and stands at x = -5, z = 5.
        const int row = i / 20;  // ten rows of twenty
        frame.meshes.push_back(Mesh(
            MeshKind::Box, Place({i % 20 - 10.0f, 0.2f, row + 3.0f}, Vec3{0.3f}), Color::Green()));
    }
    renderer_->Draw(frame);
    const RenderStats many = renderer_->LastStats();
    // The scene already holds a box, so its draw call exists and 200 more boxes may not add
    // another, although their colours differ from the first.
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    EXPECT_EQ(many.triangles, few.triangles + 200L * 12);
    EXPECT_GT(many.cpuMilliseconds, 0.0);

    frame.light.shadows = true;
    renderer_->Draw(frame);
    // The scene has two kinds, the plane of the floor and the boxes. The starting count was taken
    // without shadows, so each kind adds one call.
    EXPECT_EQ(renderer_->LastStats().drawCalls, few.drawCalls + 2)
        << "the shadow pass adds one call per kind";
}

TEST_F(RendererTest, LinesFaceTheCameraAndSurviveTheNearPlane) {
    RenderFrame frame;
    frame.camera = test::LookAt({0, 0, 0}, {0, 0, 1});
    frame.lines = {{{-3, 0, 5}, {3, 0, 5}, {0.1f, 1.0f, 1.0f, 1}, 4.0f}};
    const Image laser = Render(frame, "laser");
    const auto hit = laser.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(hit[1], 200);
    EXPECT_GT(hit[2], 200);
    int rows = 0;
    // Looks at 13 rows around the middle of the line. The low threshold also counts half-covered
    // edge rows, hence the range of 3 to 7 for a width of 4.
    for (int y = kHeight / 2 - 6; y <= kHeight / 2 + 6; ++y)
        rows += laser.At(kWidth / 2, y)[1] > 60 ? 1 : 0;
    EXPECT_GE(rows, 3);
    EXPECT_LE(rows, 7) << "about four pixels wide";

    frame.lines = {{{-1, 0, -4}, {1, 0, -2}, Color::White(), 4.0f}};  // wholly behind
    // One single colour means nothing but the background was drawn.
    EXPECT_EQ(Render(frame, "behind").DistinctColours(), 1u);
    // Starts 5 m behind the camera and ends 10 m ahead. Projecting the rear end as it is would put
    // it on the wrong side of the picture, so the line has to be cut in front of the camera first.
    frame.lines = {
        {{0, -0.5f, -5}, {0, -0.5f, 10}, Color::White(), 3.0f}};  // through the camera plane
    const Image through = Render(frame, "through");
    int lit = 0;
    // Walks down the middle column from the centre, 90 rows. The far end lies 0.5 m below eye
    // level at 10 m, which is about 8 rows under the centre.
    for (int y = kHeight / 2; y < kHeight; ++y) lit += through.At(kWidth / 2, y)[0] > 100 ? 1 : 0;
    EXPECT_GT(lit, 30) << "what lies ahead runs from the bottom edge towards the middle";
}

TEST_F(RendererTest, FireGlowsOrangeAndTheSameFramesGiveTheSamePicture) {
    RenderFrame frame;
    frame.camera = test::LookAt({0, 1.5f, -4}, {0, 1.0f, 0});
    frame.clearColor = {0.02f, 0.02f, 0.03f, 1};
    frame.meshes = {Floor({0.2f, 0.2f, 0.2f, 1})};
    const Image dark = Render(frame, "dark");
    EffectDraw fire;
    fire.kind = EffectKind::LargeFire;
    fire.id = 77;
    frame.effects = {fire};
    Image burning;
    for (int i = 0; i < 4; ++i) {
        // Four frames at ages 2.0 to 2.1 s. Only the last picture is kept, and the frame holds its
        // age for the repeat below.
        frame.effects[0].age = 2.0f + i / 30.0f;
        burning = Render(frame, "fire");
    }
    const glm::ivec2 flames = PixelOf(frame.camera, {0, 0.6f, 0});
    int red = 0, blue = 0, brighter = 0;
    // Sums up a square of 21 by 21 pixels around the flames, 441 in all, so 300 is about two
    // thirds of it.
    for (int y = flames.y - 10; y <= flames.y + 10; ++y) {
        for (int x = flames.x - 10; x <= flames.x + 10; ++x) {
            red += burning.At(x, y)[0];
            blue += burning.At(x, y)[2];
            brighter += burning.At(x, y)[0] > dark.At(x, y)[0] + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(brighter, 300) << "the fire lights up the middle of the picture";
    EXPECT_GT(red, blue * 3 / 2) << "flames are orange";

    // A second renderer sees the fire for the first time at age 2.1, while the first followed it
    // over four frames. The pictures must match byte for byte, so particles may depend only on the
    // effect's id and age and must be drawn in the same order.
    Renderer again(*window_);
    again.Draw(frame);  // first sight of the emitter, at the same age
    const std::string path = test::TempPng("fire_again");
    ASSERT_TRUE(again.SaveScreenshot(path));
    const Image repeat = test::LoadPng(path);
    test::RemoveUnlessKept(path);
    EXPECT_EQ(repeat.rgba, burning.rgba);
}

TEST_F(RendererTest, EveryEffectKindDrawsSomething) {
    RenderFrame frame;
    frame.camera = test::LookAt({0, 0.5f, -3}, {0, 0.5f, 0});
    const Image empty = Render(frame, "empty");
    for (EffectKind kind : {EffectKind::SmallFire, EffectKind::LargeFire, EffectKind::MuzzleFlash,
                            EffectKind::Impact, EffectKind::Sparks}) {
        EffectDraw e;
        e.kind = kind;
        e.id = 5;
        e.position = {0, 0.5f, 0};
        // Early enough for the short effects: the particle tests expect a muzzle flash to be gone
        // by 0.2 s.
        e.age = 0.02f;
        frame.effects = {e};
        EXPECT_GT(Render(frame, "effect").DistinctColours(), empty.DistinctColours() + 5)
            << static_cast<int>(kind);
    }
}

TEST_F(RendererTest, RotatedInterfaceRectTurnsAboutItsCentre) {
    RenderFrame frame;
    // Covers x from 110 to 210 and y from 80 to 100, with its centre at (160, 90). After the
    // quarter turn it covers x from 150 to 170 and y from 40 to 140, so (160, 45) is now inside
    // and (115, 90) outside.
    UiDraw arrow = Ui(UiKind::Rect, {110, 80}, {100, 20}, Color::White());
    arrow.rotationDegrees = 90.0f;
    frame.ui = {arrow};
    const Image image = Render(frame, "arrow");
    EXPECT_GT(image.At(160, 45)[0], 200) << "now reaches up";
    EXPECT_LT(image.At(115, 90)[0], 50) << "and no longer sideways";
    UiDraw faded = Ui(UiKind::Rect, {0, 0}, {50, 50}, Color::White());
    faded.opacity = 0.5f;
    frame.ui = {faded};
    const auto half = Render(frame, "faded").At(25, 25);
    // The range is wide and asks only for a shade clearly between the background and full white.
    EXPECT_GT(half[0], 60);
    EXPECT_LT(half[0], 200);
}

TEST_F(RendererTest, NonsenseInputDrawsWithoutFalling) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RenderFrame frame = BoxScene();
    frame.meshes.push_back(Mesh(MeshKind::Box, Mat4{nan}, Color::Red()));
    // A number outside the enum, so using it unchecked as an index would read past a table of
    // kinds.
    frame.meshes.push_back(Mesh(static_cast<MeshKind>(99), Mat4{1.0f}, Color::Red()));
    frame.meshes[0].pattern = 1234;
    frame.lines = {{{nan, 0, 0}, {1, 1, 1}, Color::White(), -5.0f}};
    frame.camera.fovDegrees = -20.0f;
    frame.camera.nearPlane = 0.0f;
    // A direction of length zero cannot be normalised; dividing by its length gives NaN. The fog
    // below likewise starts and ends at the same distance, which leaves a range of zero to divide
    // by.
    frame.light.direction = {0, 0, 0};
    frame.fog = {true, Color::White(), static_cast<FogMode>(7), 10.0f, 10.0f, -1.0f};
    UiDraw text = Ui(UiKind::Text, {nan, 0}, {0, 0}, Color::White());
    // Two bytes that never occur in UTF-8, followed by readable text. The text also sits at a NaN
    // position.
    text.text = std::string("\xff\xfe broken", 9);
    UiDraw huge = Ui(UiKind::Text, {0, 0}, {0, 0}, Color::White());
    huge.text = "big";
    huge.fontSize = 1e6f;
    frame.ui = {text, huge};
    const Image image = Render(frame, "nonsense");
    // Says nothing about how the picture looks, only that the frame was drawn, saved and read
    // back.
    EXPECT_FALSE(image.Empty());
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePathFailsWithAMessage) {
    test::LogCapture log;
    // Must come before the first Draw. The temp folder exists, so the failure is due to the
    // missing frame, as the last check confirms through the log.
    EXPECT_FALSE(renderer_->SaveScreenshot("/tmp/wf_render_none.png")) << "nothing drawn yet";
    renderer_->Draw(BoxScene());
    EXPECT_FALSE(renderer_->SaveScreenshot("/no/such/folder/shot.png"));
    EXPECT_EQ(log.CountWith({"/no/such/folder/shot.png"}), 1);
    EXPECT_EQ(log.CountWith({"nothing has been drawn"}), 1);
}

TEST(RendererFont, MissingFontIsOneLogLineAndShapesStillDraw) {
    WF_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    // Set up before the renderer, so that a message about the font is caught whether it comes from
    // the constructor or from a later frame.
    test::LogCapture log;
    RendererOptions options;
    options.fontPath = "/no/such/fonts/Gone.ttf";
    Renderer renderer(*window, options);
    ASSERT_TRUE(renderer.Ready()) << renderer.Error();
    EXPECT_FALSE(renderer.HasFont());
    RenderFrame frame;
    UiDraw text = Ui(UiKind::Text, {10, 10}, {0, 0}, Color::White());
    text.text = "NO FONT";
    frame.ui = {text, Ui(UiKind::Rect, {100, 100}, {40, 40}, Color::White())};
    // Draws text three times, yet the log may name the font only once: a missing font must not
    // fill the log frame after frame.
    for (int i = 0; i < 3; ++i) renderer.Draw(frame);
    EXPECT_EQ(log.CountWith({"/no/such/fonts/Gone.ttf"}), 1);

    const std::string path = test::TempPng("nofont");
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const Image image = test::LoadPng(path);
    test::RemoveUnlessKept(path);
    // The middle of the rectangle, which covers 100 to 140 both ways.
    EXPECT_GT(image.At(120, 120)[0], 200) << "the rectangle is drawn";
    EXPECT_LT(image.At(20, 20)[0], 20) << "the text is not";
}

TEST(RendererFont, DefaultFontIsFound) {
    WF_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    Renderer renderer(*window);
    ASSERT_TRUE(renderer.Ready()) << renderer.Error();
    // Fails, and does not skip, on a machine where the default options lead to no font.
    EXPECT_TRUE(renderer.HasFont());
}

}  // namespace
}  // namespace wf
