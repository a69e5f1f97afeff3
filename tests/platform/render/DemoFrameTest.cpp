/*
 * Builds a full game-like scene by hand, draws it 120 times, prints the frame rate and saves one
 * picture to disk. AddArena, AddCar and AddHud each append to the same RenderFrame, and DemoFrame
 * adds camera, fog, light, effects and a beam around them. The test then ages the effects, times
 * the loop and checks the saved image. The rate is reported but not checked, so a slow machine
 * does not fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/render/Renderer.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

using test::Place;

// The window, the HUD layout and the size check on the saved image all use these two, so they stay
// in step.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kArenaHalf = 30.0f;

Quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3{0, 1, 0});
}

MeshDraw Piece(MeshKind kind, const Mat4& model, Color color, int pattern = kPatternPlain) {
    MeshDraw m;
    m.kind = kind;
    m.model = model;
    m.color = color;
    m.pattern = pattern;
    return m;
}

// A car of ten boxes and four wheels, the way the game builds one.
void AddCar(RenderFrame& frame, Vec3 at, float yawDegrees, Color paint, float burnt = 0.0f) {
    // The parts are placed in the car's own space, with the origin on the ground and the front
    // towards +z. This matrix turns them first and moves them afterwards, so the car yaws about
    // its own origin.
    const Mat4 body = glm::translate(Mat4{1.0f}, at) * glm::mat4_cast(Yaw(yawDegrees));
    const Color dark{0.08f, 0.08f, 0.09f, 1};
    const Color glass{0.15f, 0.2f, 0.25f, 1};
    const Color lamp{1.0f, 0.95f, 0.7f, 1};
    struct Box {
        Vec3 position;
        Vec3 size;
        Color color;
    };
    // Sizes are full extents. The lamps reach z = 2.035, 3.5 cm beyond the front of the body at
    // 2.0, so they are not buried in it.
    const Box boxes[] = {
        {{0, 0.55f, 0}, {1.9f, 0.5f, 4.0f}, paint},
        {{0, 1.05f, -0.3f}, {1.6f, 0.5f, 2.0f}, glass},
        {{0, 1.32f, -0.3f}, {1.5f, 0.05f, 1.8f}, paint},
        {{0, 0.45f, 2.05f}, {1.95f, 0.3f, 0.15f}, dark},
        {{0, 0.45f, -2.05f}, {1.95f, 0.3f, 0.15f}, dark},
        {{0, 1.0f, -1.95f}, {1.8f, 0.08f, 0.35f}, dark},
        {{0.99f, 0.35f, 0}, {0.08f, 0.2f, 2.6f}, dark},
        {{-0.99f, 0.35f, 0}, {0.08f, 0.2f, 2.6f}, dark},
        {{0.6f, 0.6f, 2.01f}, {0.35f, 0.15f, 0.05f}, lamp},
        {{-0.6f, 0.6f, 2.01f}, {0.35f, 0.15f, 0.05f}, lamp},
    };
    for (const Box& b : boxes) {
        MeshDraw piece = Piece(MeshKind::Box, body * Place(b.position, b.size), b.color);
        piece.burnt = burnt;
        frame.meshes.push_back(piece);
    }
    // The cylinder stands along y; a quarter turn about z lays it along x, the wheel's axle. Its
    // middle size, 0.3, thus becomes the tyre's width.
    const Quat axle = glm::angleAxis(glm::radians(90.0f), Vec3{0, 0, 1});
    for (float x : {-0.95f, 0.95f}) {
        for (float z : {-1.3f, 1.3f}) {
            // The centre height of 0.38 is half the 0.76 diameter, so the wheels just touch the
            // ground.
            MeshDraw wheel = Piece(MeshKind::Cylinder,
                                   body * Place({x, 0.38f, z}, {0.76f, 0.3f, 0.76f}, axle), dark);
            wheel.burnt = burnt;
            frame.meshes.push_back(wheel);
        }
    }
}

void AddArena(RenderFrame& frame) {
    MeshDraw ground = Piece(MeshKind::Plane, Place({0, 0, 0}, {2 * kArenaHalf, 1, 2 * kArenaHalf}),
                            {0.17f, 0.17f, 0.18f, 1}, kPatternNoise);
    ground.castsShadow = false;  // nothing lies under the ground
    frame.meshes.push_back(ground);
    // Centred at 0.02 with a thickness of 0.04, its top lies 4 cm above the ground plane, so the
    // two surfaces do not flicker through each other.
    frame.meshes.push_back(Piece(MeshKind::Box, Place({0, 0.02f, 0}, {12, 0.04f, 12}),
                                 {0.55f, 0.5f, 0.2f, 1}, kPatternChecker));
    const Color wall{0.45f, 0.42f, 0.38f, 1};
    const Color hazard{0.85f, 0.65f, 0.1f, 1};
    for (int side = 0; side < 4; ++side) {
        const Quat turn = Yaw(90.0f * side);
        // Middle of this side's wall: for side 1, a turn of 90 degrees takes (0, 0, 30) to (30, 0,
        // 0).
        const Vec3 out = turn * Vec3{0, 0, kArenaHalf};
        frame.meshes.push_back(Piece(MeshKind::Box,
                                     Place(out + Vec3{0, 1.5f, 0}, {2 * kArenaHalf, 3, 1}, turn),
                                     wall, kPatternNoise));
        // The barrier's centre is 29.4 from the middle and the wall's inner face 29.5. With a
        // depth of 0.3 it sticks out 0.25 m in front of the wall.
        frame.meshes.push_back(
            Piece(MeshKind::Box,
                  Place(out * 0.98f + Vec3{0, 0.4f, 0}, {2 * kArenaHalf - 2, 0.8f, 0.3f}, turn),
                  hazard, kPatternStripes));
        // The turned vector visits the four corners in order. The post is square, so it needs no
        // turn of its own.
        frame.meshes.push_back(
            Piece(MeshKind::Box, Place(turn * Vec3{kArenaHalf, 2, kArenaHalf}, {2, 4, 2}), wall));
    }
    const Color crate{0.55f, 0.38f, 0.2f, 1};
    for (int i = 0; i < 18; ++i) {
        // 0.349 radians is close to 20 degrees, so 18 crates go once round the circle.
        const float angle = static_cast<float>(i) * 0.349f;
        // The radius cycles through 14, 18 and 22 and the size alternates between 1 and 1.6. Half
        // the size as centre height keeps each crate on the ground.
        const float radius = 14.0f + static_cast<float>(i % 3) * 4.0f;
        const float size = 1.0f + static_cast<float>(i % 2) * 0.6f;
        frame.meshes.push_back(
            Piece(MeshKind::Box,
                  Place({radius * std::cos(angle), size * 0.5f, radius * std::sin(angle)},
                        Vec3{size}, Yaw(static_cast<float>(i) * 17.0f)),
                  crate, kPatternChecker));
    }
    for (int i = 0; i < 4; ++i) {
        // The ramps and pillars stand on the diagonals, at 45, 135, 225 and 315 degrees: a ramp 9
        // m out with a pillar behind it at 22 m.
        const Quat turn = Yaw(45.0f + 90.0f * i);
        frame.meshes.push_back(Piece(MeshKind::Ramp,
                                     Place(turn * Vec3{0, 0.6f, 9}, {4, 1.2f, 5}, turn),
                                     {0.4f, 0.45f, 0.5f, 1}, kPatternStripes));
        frame.meshes.push_back(
            Piece(MeshKind::Cylinder, Place(turn * Vec3{0, 2.5f, 22}, {1.2f, 5, 1.2f}), wall));
    }
    frame.meshes.push_back(
        Piece(MeshKind::Sphere, Place({0, 1.2f, 0}, Vec3{1.6f}), {0.9f, 0.9f, 0.95f, 1}));
}

// The position is the left end, the middle or the right end of the text for an align of 0, 1 or 2,
// as AddHud uses it.
UiDraw Text(const std::string& text, Vec2 position, float size, int align,
            Color color = Color::White()) {
    UiDraw d;
    d.kind = UiKind::Text;
    d.text = text;
    d.position = position;
    d.fontSize = size;
    d.align = align;
    d.color = color;
    return d;
}

// The position is the top left corner. Only the health bar passes a fill other than full.
UiDraw Panel(UiKind kind, Vec2 position, Vec2 size, Color color, float fill = 1.0f) {
    UiDraw d;
    d.kind = kind;
    d.position = position;
    d.size = size;
    d.color = color;
    d.fill = fill;
    return d;
}

void AddHud(RenderFrame& frame) {
    const Color shade{0, 0, 0, 0.45f};
    frame.ui.push_back(Panel(UiKind::Rect, {16, 16}, {250, 70}, shade));
    frame.ui.push_back(Text("SCORE  1250", {30, 24}, 30, 0));
    frame.ui.push_back(Text("Kills 3 / 10", {30, 58}, 20, 0, {0.85f, 0.85f, 0.85f, 1}));
    // Starting 80 to the left of the middle centres the 160 wide panel.
    frame.ui.push_back(Panel(UiKind::Rect, {kWidth / 2.0f - 80, 12}, {160, 52}, shade));
    frame.ui.push_back(Text("02:45", {kWidth / 2.0f, 14}, 44, 1));
    UiDraw arrow =
        Panel(UiKind::Rect, {kWidth / 2.0f - 40, 80}, {80, 10}, {1.0f, 0.8f, 0.1f, 0.9f});
    arrow.rotationDegrees = -30.0f;
    frame.ui.push_back(arrow);
    // 1280 - 246 + 230 = 1264, which leaves the same margin of 16 on the right as the score panel
    // has on the left.
    frame.ui.push_back(Panel(UiKind::Rect, {kWidth - 246.0f, 16}, {230, 44}, shade));
    frame.ui.push_back(Text("1st of 8", {kWidth - 30.0f, 22}, 30, 2, {1.0f, 0.85f, 0.3f, 1}));

    frame.ui.push_back(Text("HEALTH", {30, kHeight - 80.0f}, 20, 0));
    frame.ui.push_back(
        Panel(UiKind::Rect, {30, kHeight - 52.0f}, {300, 24}, {0.1f, 0.1f, 0.1f, 0.7f}));
    // Covers the same rectangle as the dark bar pushed just before it. Filled to 0.65, it shows
    // 195 of the 300 pixels and leaves the dark bar visible as the missing part.
    frame.ui.push_back(Panel(UiKind::FilledImage, {30, kHeight - 52.0f}, {300, 24},
                             {0.2f, 0.85f, 0.25f, 1}, 0.65f));
    frame.ui.push_back(Text("AMMO  24", {kWidth - 30.0f, kHeight - 70.0f}, 40, 2));
    frame.ui.push_back(
        Text("Laser ready", {kWidth - 30.0f, kHeight - 100.0f}, 18, 2, {0.4f, 1.0f, 1.0f, 1}));
}

RenderFrame DemoFrame() {
    RenderFrame frame;
    frame.camera = test::LookAt({2, 6.5f, -17}, {0, 1.0f, 4});
    frame.camera.fovDegrees = 62.0f;
    frame.clearColor = {0.48f, 0.56f, 0.66f, 1};
    // The fog takes the clear colour, so distant walls fade into the background instead of
    // standing out against it.
    frame.fog = {true, frame.clearColor, FogMode::ExponentialSquared, 0, 300, 0.018f};
    frame.light.direction = {-0.45f, -1.0f, 0.55f};
    AddArena(frame);
    const Color paints[8] = {{0.85f, 0.1f, 0.1f, 1},  {0.1f, 0.35f, 0.9f, 1},
                             {0.95f, 0.75f, 0.1f, 1}, {0.15f, 0.7f, 0.25f, 1},
                             {0.9f, 0.45f, 0.1f, 1},  {0.6f, 0.2f, 0.8f, 1},
                             {0.9f, 0.9f, 0.92f, 1},  {0.1f, 0.75f, 0.8f, 1}};
    const Vec3 spots[8] = {{0, 0, -9},  {-6, 0, 2}, {7, 0, 5},   {-12, 0, 14},
                           {12, 0, 16}, {3, 0, 20}, {-4, 0, 10}, {16, 0, -4}};
    const float yaws[8] = {5, 40, -60, 120, 200, 170, 80, -20};
    // Car 3 is fully burnt; the large fire below sits on the same spot.
    for (int i = 0; i < 8; ++i) AddCar(frame, spots[i], yaws[i], paints[i], i == 3 ? 1.0f : 0.0f);

    // Each effect has its own id, 1 to 4, and an age to start from: the fires are seconds old and
    // well developed, while the sparks and the flash have only just begun.
    EffectDraw wreckFire{EffectKind::LargeFire, spots[3] + Vec3{0, 0.8f, 0}, 1, 6.0f};
    EffectDraw smoulder{EffectKind::SmallFire, spots[4] + Vec3{0.3f, 1.0f, 1.5f}, 2, 4.0f};
    EffectDraw sparks{EffectKind::Sparks, spots[2] + Vec3{-0.9f, 0.6f, 0}, 3, 0.15f};
    // The flash is just ahead of car 0's front bumper, which ends at z = 2.125. The beam starts
    // from the same point and runs to car 2.
    EffectDraw flash{EffectKind::MuzzleFlash, spots[0] + Vec3{0, 1.0f, 2.2f}, 4, 0.02f};
    frame.effects = {wreckFire, smoulder, sparks, flash};
    frame.lines.push_back({spots[0] + Vec3{0, 1.0f, 2.2f},
                           spots[2] + Vec3{0, 0.8f, 0},
                           {1.0f, 0.15f, 0.1f, 1},
                           3.0f});
    AddHud(frame);
    return frame;
}

TEST(DemoFrame, RendersAReadableArenaFrameAndMeasuresTheRate) {
    WF_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    Renderer renderer(*window);
    ASSERT_TRUE(renderer.Ready()) << renderer.Error();
    RenderFrame frame = DemoFrame();
    // The loop overwrites the ages, so the chosen ones are kept both as its base and for the final
    // picture.
    const std::vector<EffectDraw> start = frame.effects;

    constexpr int kFrames = 120;
    renderer.Draw(frame);  // warm-up: first use compiles shader variants
    window->Present();
    // The clock starts after the warm-up frame, which would otherwise lower the measured rate.
    const double began = window->Seconds();
    double cpu = 0.0;
    for (int i = 1; i <= kFrames; ++i) {
        // Ages advance by a sixtieth of a second per frame whatever the real speed, so each run
        // draws the same content. The last frame is 2 s past the start.
        for (std::size_t e = 0; e < frame.effects.size(); ++e)
            frame.effects[e].age = start[e].age + i / 60.0f;
        renderer.Draw(frame);
        window->Present();
        cpu += renderer.LastStats().cpuMilliseconds;
    }
    // This time includes Present and any waiting in it, while the summed cpu figure covers Draw
    // alone.
    const double seconds = window->Seconds() - began;
    const RenderStats stats = renderer.LastStats();
    std::printf(
        "demo frame: %zu meshes, %d draw calls, %lld triangles, %.1f fps, %.2f ms CPU in Draw\n",
        frame.meshes.size(), stats.drawCalls, static_cast<long long>(stats.triangles),
        kFrames / seconds, cpu / kFrames);
    RecordProperty("fps", std::to_string(kFrames / seconds));

    frame.effects = start;  // the picture kept on disk shows the effects at their chosen ages
    renderer.Draw(frame);
    const std::string path = "/tmp/wf_render_demo.png";
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const test::Image image = test::LoadPng(path);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // A blank or nearly flat picture would have far fewer colours.
    EXPECT_GT(image.DistinctColours(), 2000u);
    // The scene has 153 meshes: 41 in the arena and 14 for each of the eight cars.
    EXPECT_GE(frame.meshes.size(), 150u);
}

}  // namespace
}  // namespace wf
