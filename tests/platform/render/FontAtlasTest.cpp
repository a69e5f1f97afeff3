#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/FontAtlas.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAtlasTest : public testing::Test {
  protected:
    void SetUp() override {
        // A skip here also keeps the test body from running, so no fixture test lays out text with
        // an atlas that failed to load.
        if (!atlas_.Load(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed at " << kDejaVu;
    }
    Vec2 Layout(const std::string& text, float size, int align = 0) {
        // Emptied before each layout, so counts, front() and back() speak of the latest text
        // alone. References into quads_ from an earlier layout are no good after this.
        quads_.clear();
        return atlas_.Layout(text, size, align, quads_);
    }
    FontAtlas atlas_;
    std::vector<GlyphQuad> quads_;
};

TEST(FontAtlas, MissingFileIsOneClearLineAndNoText) {
    test::LogCapture log;
    FontAtlas atlas;
    EXPECT_FALSE(atlas.Load("/no/such/folder/Missing.ttf"));
    EXPECT_FALSE(atlas.Loaded());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("/no/such/folder/Missing.ttf"), std::string::npos);
    std::vector<GlyphQuad> quads;
    EXPECT_EQ(atlas.Layout("SCORE", 24, 0, quads), Vec2(0, 0));
    EXPECT_TRUE(quads.empty());
    // the solid block for shapes is there all the same
    const Vec2 uv = atlas.SolidUv();
    const auto x = static_cast<std::size_t>(uv.x * FontAtlas::kAtlasSize);
    const auto y = static_cast<std::size_t>(uv.y * FontAtlas::kAtlasSize);
    EXPECT_EQ(atlas.Pixels()[y * FontAtlas::kAtlasSize + x], 255);
    EXPECT_EQ(atlas.Distances()[y * FontAtlas::kAtlasSize + x], 0);
}

TEST(FontAtlas, FileThatIsNotAFontIsRefused) {
    test::LogCapture log;
    FontAtlas atlas;
    // This test's own source exists and can be read, so the refusal must come from its contents
    // and not from a failed open.
    EXPECT_FALSE(atlas.Load(std::string(WF_TEST_DIR) + "/FontAtlasTest.cpp"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FontAtlasTest, WidthFollowsTheLettersAndTheSize) {
    const Vec2 narrow = Layout("iiii", 24);
    const Vec2 wide = Layout("WWWW", 24);
    EXPECT_GT(wide.x, narrow.x * 2.0f);
    const Vec2 big = Layout("WWWW", 48);
    // Twice the size must give twice the width within a tenth of the smaller one: 90 wide at 24
    // allows 171 to 189 at 48.
    EXPECT_NEAR(big.x, wide.x * 2.0f, wide.x * 0.1f);
    EXPECT_NEAR(big.y, 2.0f * wide.y, 2.0f);
    // a size between the baked ones scales smoothly too
    EXPECT_NEAR(Layout("WWWW", 36).x, wide.x * 1.5f, wide.x * 0.1f);
}

TEST_F(FontAtlasTest, GlyphsSitInsideTheBlockAndSampleTheAtlas) {
    const Vec2 block = Layout("Lap 3/5", 30);
    ASSERT_EQ(quads_.size(), 6u);  // the space draws nothing
    for (const GlyphQuad& q : quads_) {
        // The slack of 2 sideways and 1 up and down allows for quads that reach slightly past the
        // measured block.
        EXPECT_GE(q.min.x, -2.0f);
        EXPECT_LE(q.max.x, block.x + 2.0f);
        EXPECT_GE(q.min.y, -1.0f);
        EXPECT_LE(q.max.y, block.y + 1.0f);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_GE(q.uvMin.y, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
    }
    // letters are drawn left to right
    EXPECT_LT(quads_.front().min.x, quads_.back().min.x);
}

TEST_F(FontAtlasTest, LinesStackAndAlignWithinTheWidest) {
    const Vec2 one = Layout("WIDE LINE", 24);
    const Vec2 two = Layout("WIDE LINE\nab", 24, 2);
    EXPECT_NEAR(two.x, one.x, 0.01f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 0.01f);
    const GlyphQuad& lastLetter = quads_.back();
    EXPECT_NEAR(lastLetter.max.x, two.x,
                3.0f);  // right-aligned: the short line ends where the long one does
    EXPECT_GT(lastLetter.min.y, one.y * 0.9f);  // on the second line

    Layout("WIDE LINE\nab", 24, 1);
    // The newline draws nothing, so the last two quads are "a" and "b". Midway between the left
    // edge of one and the right edge of the other is the middle of the short line.
    const float centreOfShort = (quads_[quads_.size() - 2].min.x + quads_.back().max.x) * 0.5f;
    EXPECT_NEAR(centreOfShort, two.x * 0.5f, 3.0f);
}

TEST_F(FontAtlasTest, BrokenAndForeignTextShowsQuestionMarks) {
    Layout("?", 24);
    // A copy, because the layouts below empty quads_.
    const GlyphQuad question = quads_.at(0);
    // A byte that UTF-8 never uses, a three-byte letter cut off after two bytes, and a whole
    // letter outside Latin-1. The cut-off one must give one mark, not one for each byte.
    for (const std::string& text :
         {std::string("\xff"), std::string("\xe2\x82"), std::string("\xe4\xb8\xad")}) {
        Layout(text, 24);
        ASSERT_EQ(quads_.size(), 1u) << "one mark per broken or unknown letter";
        // At one size a glyph is sampled from one place in the atlas, so equal corners mean the
        // same glyph.
        EXPECT_EQ(quads_[0].uvMin, question.uvMin);
    }
    Layout("\xc3\xa9", 24);  // é is in Latin-1, so it is drawn as itself
    ASSERT_EQ(quads_.size(), 1u);
    EXPECT_NE(quads_[0].uvMin, question.uvMin);
}

// Where a letter's outline is read from: each texel's distance from the nearest covered one.
TEST_F(FontAtlasTest, DistancesGrowOutFromTheLettersAndStopAtTheirReach) {
    const std::vector<std::uint8_t>& coverage = atlas_.Pixels();
    const std::vector<std::uint8_t>& distance = atlas_.Distances();
    ASSERT_EQ(distance.size(), coverage.size());
    constexpr auto kSize = static_cast<std::size_t>(FontAtlas::kAtlasSize);
    constexpr float kPerTexel = 255.0f / FontAtlas::kRingReach;
    for (std::size_t y = 0; y < kSize; ++y) {
        for (std::size_t x = 0; x + 1 < kSize; ++x) {
            const std::size_t i = y * kSize + x;
            ASSERT_EQ(distance[i] == 0, coverage[i] >= 128) << x << "," << y;
            // no texel is more than one texel farther than the one beside it
            ASSERT_LE(std::abs(distance[i] - distance[i + 1]), kPerTexel + 1.0f) << x << "," << y;
        }
    }
    // Out from the right side of the upright of an "l", straight across: half a texel to its
    // edge, one more for each texel, and no farther than the reach.
    Layout("l", 60);
    ASSERT_EQ(quads_.size(), 1u);
    const auto y = static_cast<std::size_t>((quads_[0].uvMin.y + quads_[0].uvMax.y) * 0.5f * kSize);
    std::size_t edge = static_cast<std::size_t>(quads_[0].uvMax.x * kSize);
    while (coverage[y * kSize + edge] < 128) --edge;
    for (std::size_t k = 1; k <= 9; ++k) {
        const float texels = std::min(static_cast<float>(k) - 0.5f, FontAtlas::kRingReach);
        EXPECT_NEAR(distance[y * kSize + edge + k], texels * kPerTexel, 1.0f) << k;
    }
}

TEST_F(FontAtlasTest, NothingForEmptyTextOrSillySizes) {
    // NaN fails every ordered comparison, so a plain test for size <= 0 would let it through.
    for (float size : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(Layout("HUD", size), Vec2(0, 0));
        EXPECT_TRUE(quads_.empty());
    }
    EXPECT_EQ(Layout("", 24), Vec2(0, 0));
}

}  // namespace
}  // namespace wf
