#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/UiBatch.h"

namespace wf {
namespace {

// Starts inside out, so the first vertex sets both corners. With no vertices it stays inside out,
// which is why tests for empty output look at the list itself.
struct Extent {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
};

Extent ExtentOf(const std::vector<UiVertex>& vertices) {
    Extent e;
    for (const UiVertex& v : vertices) {
        e.min = glm::min(e.min, v.position);
        e.max = glm::max(e.max, v.position);
    }
    return e;
}

// The position is the top-left corner: {10, 20} with size {200, 30} spans to (210, 50). Everything
// not set here keeps UiDraw's defaults.
UiDraw Box(UiKind kind, Vec2 position, Vec2 size) {
    UiDraw d;
    d.kind = kind;
    d.position = position;
    d.size = size;
    return d;
}

// A failure is reported at these lines and not at the caller's, and the test goes on.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class UiBatchTest : public testing::Test {
  protected:
    // The result refers to batch_'s own vertices, so finish reading it before calling Build again.
    const std::vector<UiVertex>& Build(const std::vector<UiDraw>& elements) {
        batch_.Build(elements, font_);
        return batch_.Vertices();
    }
    FontAtlas font_;  // no font loaded: shapes only, text skipped
    UiBatch batch_;
};

TEST_F(UiBatchTest, FilledImageDrawsItsShareFromTheLeft) {
    struct Case {
        float fill;
        float width;  // expected
    };
    // The fill is a share of the width and stops at 1: 0.25 of 200 puts the right edge at 10 + 50
    // = 60, while 2.0 gives no more than 1.0 does.
    for (const Case c :
         {Case{0.5f, 100.0f}, Case{1.0f, 200.0f}, Case{2.0f, 200.0f}, Case{0.25f, 50.0f}}) {
        UiDraw bar = Box(UiKind::FilledImage, {10, 20}, {200, 30});
        bar.fill = c.fill;
        const Extent e = ExtentOf(Build({bar}));
        ExpectNear(e.min, {10, 20});
        ExpectNear(e.max, {10 + c.width, 50});
    }
    // A fill below zero must give no vertices at all, not a bar growing to the left.
    UiDraw empty = Box(UiKind::FilledImage, {10, 20}, {200, 30});
    empty.fill = -1.0f;
    EXPECT_TRUE(Build({empty}).empty());
}

TEST_F(UiBatchTest, RotationTurnsClockwiseAboutTheCentre) {
    // The centre is (100 + 40, 100 + 10). The top-left corner lies (-40, -10) from it, and a
    // quarter turn takes that to (10, -40), so the first vertex lands on (150, 70).
    UiDraw arrow = Box(UiKind::Rect, {100, 100}, {80, 20});
    arrow.rotationDegrees = 90.0f;
    const std::vector<UiVertex>& v = Build({arrow});
    const Extent e = ExtentOf(v);
    ExpectNear(e.min, {130, 70});  // now 20 wide and 80 tall about the same centre (140, 110)
    ExpectNear(e.max, {150, 150});
    // the top-left corner went to the top-right: clockwise on a y-down screen
    ExpectNear(v[0].position, {150, 70});
}

TEST_F(UiBatchTest, ScaleIsAboutTheCentreAndNegativeMirrors) {
    UiDraw rect = Box(UiKind::Rect, {0, 0}, {100, 50});
    // About the centre (50, 25) the half size (50, 25) becomes (25, 50), which gives x from 25 to
    // 75 and y from -25 to 75. The minus sign swaps left and right without changing the extent, so
    // only the vertex order can show it.
    rect.scale = {-0.5f, 2.0f};
    const std::vector<UiVertex>& v = Build({rect});
    const Extent e = ExtentOf(v);
    ExpectNear(e.min, {25, -25});
    ExpectNear(e.max, {75, 75});
    EXPECT_GT(v[0].position.x, v[1].position.x);  // the left corner now lies right of the right one
}

// Reads the vertices as separate triangles and halves each cross product. The absolute value makes
// winding irrelevant, but overlapping triangles would be counted twice. Writing the bound as i + 2
// < size keeps an empty list from wrapping below zero.
float AreaOf(const std::vector<UiVertex>& v) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i + 1].position - v[i].position;
        const Vec2 b = v[i + 2].position - v[i].position;
        area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

TEST_F(UiBatchTest, RoundFillsItsBoxAsADiscOrARing) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        const char* what;
        Vec2 size;
        float ring;
        float area;  // of the true shape; the polygon falls short by under 2 %
    };
    // The ring thickness is measured inwards from the edge: 10 on a radius of 50 leaves a hole of
    // radius 40. A thickness of 80 is more than the radius, so the hole closes and the full disc
    // remains; 0 also means a full disc.
    for (const Case& c : {Case{"disc", {100, 100}, 0, kPi * 50 * 50},
                          Case{"ring", {100, 100}, 10, kPi * (50 * 50 - 40 * 40)},
                          Case{"ring as wide as the radius", {100, 100}, 80, kPi * 50 * 50},
                          Case{"ellipse", {200, 100}, 0, kPi * 100 * 50},
                          Case{"tiny disc", {4, 4}, 0, kPi * 2 * 2}}) {
        UiDraw round = Box(UiKind::Round, {30, 40}, c.size);
        round.ring = c.ring;
        const std::vector<UiVertex>& v = Build({round});
        ASSERT_FALSE(v.empty()) << c.what;
        const Extent e = ExtentOf(v);
        ExpectNear(e.min, {30, 40});
        ExpectNear(e.max, Vec2{30, 40} + c.size);
        // An inscribed polygon can't exceed the true area, so an excess would point to overlapping
        // triangles. The lower limit applies to the 4-pixel disc too, so small shapes still need
        // enough corners.
        EXPECT_LE(AreaOf(v), c.area) << c.what;
        EXPECT_GT(AreaOf(v), 0.98f * c.area) << c.what;
    }
    EXPECT_TRUE(Build({Box(UiKind::Round, {30, 40}, {0, 100})}).empty()) << "no width, nothing";
}

TEST_F(UiBatchTest, RoundTurnsAndScalesAboutItsCentreLikeAnyElement) {
    // Half sizes (100, 50) shrink to (50, 25) and the turn swaps them to (25, 50). Both scale
    // factors are equal, so this case does not settle whether scaling or turning comes first.
    UiDraw wheel = Box(UiKind::Round, {0, 0}, {200, 100});
    wheel.ring = 20;
    wheel.rotationDegrees = 90;
    wheel.scale = {0.5f, 0.5f};
    const Extent e = ExtentOf(Build({wheel}));
    // Half as big, and a quarter turn stands the ellipse upright about (100, 50).
    ExpectNear(e.min, {75, 0});
    ExpectNear(e.max, {125, 100});
}

TEST_F(UiBatchTest, KeepsPainterOrderAndFoldsOpacityIntoAlpha) {
    UiDraw first = Box(UiKind::Rect, {0, 0}, {10, 10});
    first.color = {1, 0, 0, 0.8f};
    first.opacity = 0.5f;
    UiDraw second = Box(UiKind::Rect, {5, 5}, {10, 10});
    second.color = {0, 0, 1, 1};
    UiDraw invisible = Box(UiKind::Rect, {0, 0}, {10, 10});
    invisible.opacity = 0.0f;
    const std::vector<UiVertex>& v = Build({first, invisible, second});
    // Two boxes of six vertices each; the one with zero opacity adds none, so index 6 starts the
    // second box.
    ASSERT_EQ(v.size(), 12u);
    // 0.8 colour alpha times 0.5 opacity.
    EXPECT_FLOAT_EQ(v[0].color.a, 0.4f);
    EXPECT_EQ(v[0].color.r, 1.0f);
    EXPECT_EQ(v[6].color.b, 1.0f);  // the later element is drawn later, over the first
    for (const UiVertex& corner : v) EXPECT_EQ(corner.uv, font_.SolidUv());
}

TEST_F(UiBatchTest, TextWithoutAFontAndNonFiniteElementsAreSkipped) {
    UiDraw text = Box(UiKind::Text, {0, 0}, {100, 20});
    text.text = "HELLO";
    UiDraw broken = Box(UiKind::Rect, {std::numeric_limits<float>::infinity(), 0}, {10, 10});
    UiDraw nanRotation = Box(UiKind::Rect, {0, 0}, {10, 10});
    nanRotation.rotationDegrees = std::numeric_limits<float>::quiet_NaN();
    // All three go into one build, so a single one slipping through makes the list non-empty.
    EXPECT_TRUE(Build({text, broken, nanRotation}).empty());
}

// Text needs a font: DejaVu Sans, where it is installed.
class UiBatchTextTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
            GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    static UiDraw Text(const std::string& words, float fontSize) {
        UiDraw text = Box(UiKind::Text, {100, 50}, {300, 48});
        text.text = words;
        text.fontSize = fontSize;
        return text;
    }
    FontAtlas font;
    UiBatch batch;
};

TEST_F(UiBatchTextTest, AlignsTextInItsBox) {
    auto extentFor = [&](int align, Vec2 size) {
        UiDraw text = Box(UiKind::Text, {100, 50}, size);
        text.text = "AMMO 12";
        text.align = align;
        batch.Build({text}, font);
        return ExtentOf(batch.Vertices());
    };
    const Extent left = extentFor(0, {300, 40});
    const Extent centre = extentFor(1, {300, 40});
    const Extent right = extentFor(2, {300, 40});
    EXPECT_NEAR(left.min.x, 100.0f, 3.0f);
    EXPECT_NEAR((centre.min.x + centre.max.x) * 0.5f, 250.0f, 3.0f);
    EXPECT_NEAR(right.max.x, 400.0f, 3.0f);
    EXPECT_NEAR((left.min.y + left.max.y) * 0.5f, 70.0f, 5.0f);  // centred in the 40-pixel height
    // a zero-width box aligns on the position itself
    EXPECT_NEAR(extentFor(2, {0, 0}).max.x, 100.0f, 3.0f);
    EXPECT_NEAR(extentFor(0, {0, 0}).min.y, 50.0f, 8.0f);  // tops of the letters just under y
}

TEST_F(UiBatchTextTest, AnOutlineRingsTheLettersBehindThemAndFadesWithThem) {
    UiDraw text = Text("rivals", 32.0f);
    batch.Build({text}, font);
    const std::vector<UiVertex> plain = batch.Vertices();
    ASSERT_FALSE(plain.empty());
    for (const UiVertex& v : plain) EXPECT_EQ(v.outline.a, 0.0f);

    text.outline = {0.0f, 0.0f, 0.0f, 1.0f};
    text.opacity = 0.5f;
    batch.Build({text}, font);
    const std::vector<UiVertex>& ringed = batch.Vertices();
    // One ring quad per letter, all of them before the letters, so no ring covers a letter.
    ASSERT_EQ(ringed.size(), plain.size() * 2);
    const std::size_t rings = ringed.size() - plain.size();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ExpectNear(ringed[rings + i].position, plain[i].position);
        EXPECT_EQ(ringed[rings + i].color.r, 1.0f);
        EXPECT_EQ(ringed[rings + i].outline.a, 0.0f);
    }
    const float w = UiBatch::OutlineWidth(32.0f);
    EXPECT_EQ(w, 2.0f);
    for (std::size_t i = 0; i < rings; ++i) {
        EXPECT_EQ(ringed[i].color.a, 0.0f);
        EXPECT_EQ(ringed[i].outline.r, 0.0f);
        EXPECT_FLOAT_EQ(ringed[i].outline.a, 0.5f);
        // The ring reaches w pixels out in the atlas's texels, as far as its quad was grown.
        const UiVertex& ring = ringed[i - i % 6];
        const UiVertex& letter = plain[i - i % 6];
        const float grownTexels = (letter.uv.x - ring.uv.x) * FontAtlas::kAtlasSize;
        EXPECT_NEAR(ringed[i].ring.x, grownTexels, 1e-2f);
        EXPECT_NEAR(ringed[i].ring.x, w * ringed[i].ring.y, 1e-3f);
        EXPECT_LE(ringed[i].ring.x, FontAtlas::kRingReach + 1e-3f);
    }
    const Extent inner = ExtentOf(plain);
    const Extent outer = ExtentOf({ringed.begin(), ringed.begin() + static_cast<long>(rings)});
    ExpectNear(outer.min, inner.min - Vec2{w});
    ExpectNear(outer.max, inner.max + Vec2{w});

    // A wide ring is still one quad a letter, and ends where its width says.
    text.fontSize = 96.0f;
    text.outline.a = 0.0f;
    batch.Build({text}, font);
    const std::vector<UiVertex> big = batch.Vertices();
    text.outline.a = 1.0f;
    batch.Build({text}, font);
    EXPECT_EQ(batch.Vertices().size(), big.size() * 2);
    ExpectNear(ExtentOf(batch.Vertices()).max, ExtentOf(big).max + Vec2{UiBatch::OutlineWidth(96)});
}

TEST_F(UiBatchTextTest, AGrownTextsRingCountsItsPixelsOnScreen) {
    UiDraw text = Text("GO", 40.0f);
    text.outline = {0.0f, 0.0f, 0.0f, 1.0f};
    batch.Build({text}, font);
    const Vec2 ring = batch.Vertices().front().ring;
    text.scale = {2.0f, 2.0f};
    batch.Build({text}, font);
    // The same reach in the atlas, and its edge as soft as one screen pixel, half as many texels.
    EXPECT_FLOAT_EQ(batch.Vertices().front().ring.x, ring.x);
    EXPECT_FLOAT_EQ(batch.Vertices().front().ring.y, ring.y * 0.5f);

    // Tiny text's ring ends, soft edge and all, within the distances the atlas keeps; beyond
    // them every texel reads as that far, and the whole quad would be shaded.
    text.scale = {1.0f, 1.0f};
    for (const float size : {4.0f, 6.0f, 9.0f}) {
        text.fontSize = size;
        batch.Build({text}, font);
        const Vec2 tiny = batch.Vertices().front().ring;
        EXPECT_LE(tiny.x + 0.5f * tiny.y, FontAtlas::kRingReach + 1e-3f) << size;
        EXPECT_GT(tiny.x, 0.0f) << size;
    }
}

TEST(UiBatchText, OutlineWidthGrowsWithTheLettersAndNeverVanishes) {
    struct Case {
        float fontSize;
        float width;
    };
    // The widths are whole pixels, compared exactly, and even 6-pixel letters get 2.
    for (const Case c : {Case{6, 2}, Case{22, 2}, Case{42, 3}, Case{48, 3}, Case{96, 7}})
        EXPECT_EQ(UiBatch::OutlineWidth(c.fontSize), c.width) << c.fontSize;
}

}  // namespace
}  // namespace wf
