/*
 * Draws the same slanted square in hidden windows opened with different sample counts, and counts
 * the blended pixels to see whether the edges are smoothed in fact and not just by report.
 * OpenWith makes the window, and BlendedPixels renders, saves and reads back the picture. Tests
 * skip where there is no display or the driver does not suit them.
 */
#include <gtest/gtest.h>

#include "platform/render/GlDriver.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

using test::Image;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// inSoftware defaults to true, so a software rasteriser may grant samples as well; only the last
// test turns it off. On failure the result is null and the reason is in *why.
std::unique_ptr<Window> OpenWith(int samples, std::string* why, bool inSoftware = true) {
    WindowOptions options;
    options.samplesInSoftware = inSoftware;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.resizable = false;
    options.samples = samples;
    return Window::Open(options, why);
}

// A white square turned 20 degrees, seen from straight above on black, and how many pixels
// of the picture are neither black nor white: the blended ones along its slanted edges.
int BlendedPixels(Window& window) {
    // Lives only for this call, so it is gone before the caller closes the window it draws into.
    Renderer renderer(window);
    EXPECT_TRUE(renderer.Ready()) << renderer.Error();
    RenderFrame frame;
    frame.camera = test::LookAt({0, 10, -2}, {0, 0, 0});
    frame.clearColor = {0, 0, 0, 1};
    frame.light = {{0, -1, 0}, {0, 0, 0, 1}, 1.0f, false};
    MeshDraw square;
    square.kind = MeshKind::Plane;
    // The turn makes the edges cut across pixels. Edges along the rows and columns could fall
    // between pixels and blend nothing even with multisampling.
    square.model =
        test::Place({0, 0, 0}, {4, 1, 4}, glm::angleAxis(glm::radians(20.0f), Vec3{0, 1, 0}));
    frame.meshes = {square};
    renderer.Draw(frame);
    const std::string path = test::TempPng("msaa");
    EXPECT_TRUE(renderer.SaveScreenshot(path));
    const Image image = test::LoadPng(path);
    test::RemoveUnlessKept(path);
    int blended = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int g = image.At(x, y)[1];
            // The middle pixel lies inside the square and serves as its white, whatever shade the
            // light gives it. With 200 there, values from 26 to 174 count as blended.
            blended += g > 25 && g < image.At(image.width / 2, image.height / 2)[1] - 25 ? 1 : 0;
        }
    }
    return blended;
}

TEST(Multisample, ADriverThatRefusesTheSamplesStillGetsAWindowThatDraws) {
    test::LogCapture log;
    std::string why;
    auto window = OpenWith(64, &why);  // more than any driver offers
    // Only a missing display skips. A null window for another reason must fail, since refused
    // samples may not cost the window.
    if (!window && why.find("no display") != std::string::npos)
        GTEST_SKIP() << "no display for GL tests: " << why;
    ASSERT_NE(window, nullptr) << why;
    EXPECT_EQ(window->Samples(), 0);
    EXPECT_EQ(log.CountWith({"no multisampling"}), 1) << "the log says so, once";
    EXPECT_EQ(BlendedPixels(*window), 0) << "drawn plainly";
}

TEST(Multisample, GrantedSamplesSmoothTheSlantedEdges) {
    std::string why;
    auto plain = OpenWith(0, &why);
    if (!plain) GTEST_SKIP() << "no display for GL tests: " << why;
    const int jagged = BlendedPixels(*plain);
    // Closes the first window before the second opens, so each count is taken with a single window
    // alive.
    plain.reset();
    auto smooth = OpenWith(4, &why);
    ASSERT_NE(smooth, nullptr) << why;
    if (smooth->Samples() == 0) GTEST_SKIP() << "this driver offers no multisampling";
    EXPECT_EQ(jagged, 0);
    // Four edges of 30 pixels make about 120, so half of them are enough to pass.
    EXPECT_GT(BlendedPixels(*smooth), 60) << "four edges of some 30 pixels each blend";
}

TEST(Multisample, ASoftwareRasteriserDrawsPlainUnlessTold) {
    std::string why;
    auto window = OpenWith(4, &why, false);
    if (!window) GTEST_SKIP() << "no display for GL tests: " << why;
    if (!GlDriver::Software()) GTEST_SKIP() << "this driver rasterises on a graphics card";
    EXPECT_EQ(window->Samples(), 0);
    EXPECT_EQ(BlendedPixels(*window), 0) << "drawn plainly";
}

}  // namespace
}  // namespace wf
