/*
 * Checks the sky first as plain arithmetic and then as drawn pixels. The gradient test pins the
 * colour ramp at its ends and in between without a window. The drawing tests render one frame into
 * a hidden window, save it as a PNG and read it back. Rows of that picture are compared with the
 * same SkyGradient, after RayHeight has turned a pixel row into a view height and Display has
 * turned a linear colour into a byte value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/CameraMatrices.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkyGradient.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

using test::Image;

// The two colours differ by 0.8, 0.65 and 0.1 across the channels, so toZenith below starts at
// 1.55 on the horizon and ends at 0.
const SkySettings kSky{true, {0.1f, 0.2f, 0.7f, 1.0f}, {0.9f, 0.85f, 0.8f, 1.0f}};

TEST(SkyGradient, RunsFromTheHorizonsColourUpToTheZeniths) {
    const SkyGradient gradient(kSky);
    struct Case {
        float height;
        Color expected;
    };
    for (const Case c : {Case{-1.0f, kSky.horizon}, Case{-0.2f, kSky.horizon},
                         Case{0.0f, kSky.horizon}, Case{SkyGradient::kZenithHeight, kSky.zenith},
                         Case{0.8f, kSky.zenith}, Case{1.0f, kSky.zenith}}) {
        const Color got = gradient.At(c.height);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.height;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.height;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.height;
    }
    // In between it only ever moves towards the zenith, fastest near the horizon.
    const auto toZenith = [&](float h) {
        const Color c = gradient.At(h);
        return std::fabs(c.r - kSky.zenith.r) + std::fabs(c.g - kSky.zenith.g) +
               std::fabs(c.b - kSky.zenith.b);
    };
    // The comparison is strict, so a flat stretch anywhere below the zenith height fails as well
    // as a step backwards.
    for (float h = 0.05f; h <= SkyGradient::kZenithHeight; h += 0.05f)
        EXPECT_LT(toZenith(h), toZenith(h - 0.05f)) << h;
    // A straight ramp would lose the same amount over both tenths; the curve has to lose more over
    // the first.
    EXPECT_GT(toZenith(0.0f) - toZenith(0.1f), toZenith(0.4f) - toZenith(0.5f));
}

// Gamma-encodes a linear channel to 0..255, for example 0.2 becomes 123. Clamping first keeps pow
// away from negative bases and the result within a byte.
int Display(float linear) {
    return static_cast<int>(std::lround(std::pow(std::clamp(linear, 0.0f, 1.0f), 1 / 2.2f) * 255));
}

class SkyDrawTest : public testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        std::string why;
        window_ = test::OpenHiddenWindow(kWidth, kHeight, &why);
        // Skipping here returns from SetUp and the test body does not run, so no test meets a null
        // renderer_.
        if (!window_) GTEST_SKIP() << "no display for GL tests: " << why;
        renderer_ = std::make_unique<Renderer>(*window_);
        ASSERT_TRUE(renderer_->Ready()) << renderer_->Error();
    }
    Image Render(const RenderFrame& frame) {
        renderer_->Draw(frame);
        const std::string path = test::TempPng("sky");
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
        // callers check Empty() instead.
        EXPECT_TRUE(renderer_->SaveScreenshot(path));
        Image image = test::LoadPng(path);
        test::RemoveUnlessKept(path);
        return image;
    }
    // The y of the unit view ray through the centre of pixel row `y`, in the middle column.
    static float RayHeight(const CameraView& view, int y) {
        const CameraMatrices m = CameraMatrices::From(view, static_cast<float>(kWidth) / kHeight);
        // Rows count downwards while ndc y points up: row 0 gives about 0.994 and row 179 about
        // -0.994.
        const float ndcY = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / kHeight;
        const glm::vec4 far = glm::inverse(m.viewProjection) * glm::vec4(0.0f, ndcY, 1.0f, 1.0f);
        return glm::normalize(Vec3(far) / far.w - view.position).y;
    }

    std::unique_ptr<Window> window_;
    // Declared after window_ so that it is destroyed first, while the window it was built on still
    // exists.
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(SkyDrawTest, EachRowShowsTheGradientsColourForItsHeight) {
    RenderFrame frame;
    frame.camera = test::LookAt({0, 0, 0}, {0, 0.35f, 1});
    // Red has no green or blue in it, so a row the sky failed to cover cannot pass for a gradient
    // colour.
    frame.clearColor = {1, 0, 0, 1};
    frame.sky = kSky;
    frame.light.direction = {0, 1, 0};  // the sun underfoot, out of the picture
    const Image image = Render(frame);
    ASSERT_FALSE(image.Empty());
    const SkyGradient gradient(kSky);
    for (const int y : {2, kHeight / 4, kHeight / 2, kHeight - 3}) {
        const Color want = gradient.At(RayHeight(frame.camera, y));
        const auto got = image.At(kWidth / 2, y);
        EXPECT_NEAR(got[0], Display(want.r), 4) << "row " << y;
        EXPECT_NEAR(got[1], Display(want.g), 4) << "row " << y;
        EXPECT_NEAR(got[2], Display(want.b), 4) << "row " << y;
    }
}

TEST_F(SkyDrawTest, TheSunShinesWhereTheLightComesFrom) {
    RenderFrame frame;
    frame.sky = kSky;
    frame.light.color = {1.0f, 0.9f, 0.6f, 1};
    frame.light.direction = {0, -0.5f, -1};  // the sun ahead, up 27 degrees
    // Looking straight against the light's direction puts the sun at the centre of the picture.
    frame.camera = test::LookAt({0, 0, 0}, -frame.light.direction);
    const Image image = Render(frame);
    ASSERT_FALSE(image.Empty());
    const auto sun = image.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(sun[0], 245) << "the disc is white-hot";
    EXPECT_GT(sun[1], 235);
    const auto away = image.At(5, kHeight / 2);
    EXPECT_GT(test::Difference(sun, away), 100) << "and stands out from the sky about it";
}

TEST_F(SkyDrawTest, WithoutASkyTheClearColourStaysBehindEverything) {
    RenderFrame frame;
    frame.clearColor = {0, 0, 1, 1};
    const Image image = Render(frame);
    ASSERT_FALSE(image.Empty());
    // An exact match is possible because 0 and 1 come through gamma encoding unchanged.
    EXPECT_EQ(image.At(kWidth / 2, 3), (std::array<int, 3>{0, 0, 255}));
}

}  // namespace
}  // namespace wf
