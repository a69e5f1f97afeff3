/*
 * Checks that surface patterns hold up when they repeat and when they are seen from far away. The
 * mip level arithmetic and the painted layers are tested on the CPU alone, while creating the
 * texture and drawing the floor need a hidden window and are skipped without one. The painter
 * tests measure each picture against its own contrast or mean brightness, not against fixed texel
 * values, so they hold for patterns of differing colour and strength.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/PatternPainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SurfaceTexture.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

using test::Image;
using test::Place;

TEST(SurfaceTexture, LevelCountHalvesDownToOneTexel) {
    struct Case {
        int size;
        int levels;
    };
    // Odd sizes round down at each halving: 300, 150, 75, 37, 18, 9, 4, 2, 1 makes nine levels, as
    // many as 256 has.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{256, 9}, Case{300, 9}})
        EXPECT_EQ(SurfaceTexture::LevelCount(c.size), c.levels) << c.size;
}

TEST(SurfaceTexture, EveryLevelDownToOneTexelIsMade) {
    WF_OPEN_WINDOW_OR_SKIP(window, 64, 64);
    SurfaceTexture texture;
    texture.Create();
    EXPECT_EQ(texture.Levels(), SurfaceTexture::LevelCount(PatternPainter::kSize));
    // The driver sets the highest anisotropy on offer, so anything from 1, meaning none, up to the
    // wanted value is accepted.
    EXPECT_GE(texture.Anisotropy(), 1.0f);
    EXPECT_LE(texture.Anisotropy(), SurfaceTexture::kWantedAnisotropy);
}

// Luminance 0..255 of one texel of a painted layer.
float Texel(const std::vector<std::uint8_t>& rgba, int x, int y) {
    // Rows are stored one after another at four bytes a texel; alpha is left out of the luminance.
    // The cast comes first so that the whole index is computed in size_t.
    const auto at = (static_cast<std::size_t>(y) * PatternPainter::kSize + x) * 4;
    return 0.3f * rgba[at] + 0.59f * rgba[at + 1] + 0.11f * rgba[at + 2];
}

TEST(PatternPainter, EveryLayerTilesWithoutASeam) {
    constexpr int n = PatternPainter::kSize;
    for (int pattern = 0; pattern < kMeshPatternCount; ++pattern) {
        const auto rgba = PatternPainter::Paint(pattern);
        // Fatal, since Texel indexes the buffer without a bounds check.
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(n) * n * 4);
        // Across the wrap the picture should change no more than between the two most
        // different neighbouring rows or columns inside it.
        const auto across = [&](int a, int b, bool columns) {
            // Sums the luminance differences between two whole columns, or two whole rows, a and
            // b.
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += columns ? std::fabs(Texel(rgba, a, i) - Texel(rgba, b, i))
                               : std::fabs(Texel(rgba, i, a) - Texel(rgba, i, b));
            return sum;
        };
        for (const bool columns : {true, false}) {
            double inside = 0.0;
            for (int k = 0; k + 1 < n; ++k) inside = std::max(inside, across(k, k + 1, columns));
            // The added n allows one luminance level per texel on average, so a nearly flat
            // pattern, whose inside value is close to 0, does not fail over rounding.
            EXPECT_LE(across(n - 1, 0, columns), inside * 1.05 + n)
                << "pattern " << pattern << (columns ? " left to right" : " top to bottom");
        }
    }
}

TEST(PatternPainter, TheGroundsCarryTyreMarks) {
    constexpr int n = PatternPainter::kSize;
    for (const int ground : {kPatternSand, kPatternSnow, kPatternMud}) {
        const auto rgba = PatternPainter::Paint(ground);
        double sum = 0.0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) sum += Texel(rgba, x, y);
        }
        // The mean needs a pass of its own because the next one counts texels against it: with a
        // mean of 200, those darker than 170 are marked.
        const double mean = sum / (n * n);
        int marked = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) marked += Texel(rgba, x, y) < 0.85 * mean ? 1 : 0;
        }
        const double share = static_cast<double>(marked) / (n * n);
        EXPECT_GT(share, 0.02) << "pattern " << ground << ": tracks show";
        EXPECT_LT(share, 0.4) << "pattern " << ground << ": but do not cover the ground";
    }
}

// A checkered floor running to the horizon: far away its cells are much smaller than a pixel,
// where an unfiltered texture turns into moiré and a mipmapped one into an even grey.
TEST(SurfaceTexture, TheFarFloorBlursEvenlyInsteadOfShimmering) {
    constexpr int kWidth = 480, kHeight = 270;
    WF_OPEN_WINDOW_OR_SKIP(window, kWidth, kHeight);
    Renderer renderer(*window);
    ASSERT_TRUE(renderer.Ready()) << renderer.Error();
    RenderFrame frame;
    frame.camera = test::LookAt({0, 1.6f, 0}, {0, 1.2f, 40});
    // The far plane has to lie beyond the floor's far end, or clipping would cut away the very
    // rows that are measured.
    frame.camera.farPlane = 2000.0f;
    // Shadow edges would add brightness steps that the measurement could not tell from shimmer.
    frame.light.shadows = false;
    // The search for the horizon relies on black here: going down the middle column, the first
    // pixel with green of 10 or more counts as floor.
    frame.clearColor = {0, 0, 0, 1};
    MeshDraw floor;
    floor.kind = MeshKind::Plane;
    floor.model = Place({0, 0, 500}, {1000, 1, 1000});
    floor.pattern = kPatternChecker;
    frame.meshes = {floor};
    renderer.Draw(frame);
    const std::string path = test::TempPng("farfloor");
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const Image image = test::LoadPng(path);
    test::RemoveUnlessKept(path);
    ASSERT_FALSE(image.Empty());
    // The rows just under the horizon, where one pixel spans metres of floor.
    int horizon = 0;
    while (horizon < kHeight && image.At(kWidth / 2, horizon)[1] < 10) ++horizon;
    // Also keeps the loop below inside the picture, as its last row, horizon + 11, reads the row
    // under it.
    ASSERT_LT(horizon + 12, kHeight) << "the floor shows";
    double change = 0.0;
    int samples = 0;
    // Starts two rows down to keep clear of the edge between floor and background.
    for (int y = horizon + 2; y < horizon + 12; ++y) {
        for (int x = 0; x + 1 < kWidth; ++x) {
            change += std::abs(image.At(x, y)[1] - image.At(x + 1, y)[1]) +
                      std::abs(image.At(x, y)[1] - image.At(x, y + 1)[1]);
            ++samples;
        }
    }
    // Each sample adds the step to the right and the step down, so the limit of 6 allows about 3
    // levels out of 255 for each.
    EXPECT_LT(change / samples, 6.0) << "neighbouring far pixels differ little";
}

}  // namespace
}  // namespace wf
