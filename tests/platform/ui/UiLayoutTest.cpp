/*
 * Checks how rectangles described by anchors, pivot, offset and size become boxes in window
 * pixels. The tests open a small scene, build a UiLayout for a window size and compare BoxOf and
 * the scales with numbers worked out by hand. A layout is built from the window size alone, so one
 * open scene can be measured in many windows without reloading. The later tests cover trees that
 * declare a portrait width, where the scale depends on the tree as well as the window, and check
 * that UiTree::Visit reports the same boxes and scales.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTree.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class UiLayoutTest : public WindowFixture {
  protected:
    UiRect& RectAt(const std::string& path) { return *At(path).Get<UiRect>(); }
};

// The tolerance of a thousandth of a pixel absorbs float rounding from scaled sizes and offsets.
void ExpectBox(const UiBox& box, Vec2 min, Vec2 size, const std::string& what) {
    EXPECT_NEAR(box.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(box.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(box.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(box.size.y, size.y, 1e-3f) << what;
}

TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsInTheReferenceWindow) {
    struct Case {
        const char* what;
        json rect;
        Vec2 min;
        Vec2 size;
    };
    // A box's min is the anchor point plus the offset, less the pivot's share of the size. For the
    // first case that is (640, 360) + (10, 20) - (50, 25) = (600, 355). When the anchors span the
    // window, size is added to the span: 1280 - 40 = 1240 wide, and the centred pivot leaves 20 px
    // on either side.
    const Case cases[] = {
        {"centre anchor, centre pivot",
         {{"anchoredPosition", {10, 20}}, {"size", {100, 50}}},
         {600, 355},
         {100, 50}},
        {"top-left corner, top-left pivot",
         {{"anchorMin", {0, 0}},
          {"anchorMax", {0, 0}},
          {"pivot", {0, 0}},
          {"anchoredPosition", {24, 24}},
          {"size", {320, 28}}},
         {24, 24},
         {320, 28}},
        {"top-right corner, offset inwards",
         {{"anchorMin", {1, 0}},
          {"anchorMax", {1, 0}},
          {"anchoredPosition", {-48, 48}},
          {"size", {64, 64}}},
         {1200, 16},
         {64, 64}},
        {"bottom edge, bottom pivot",
         {{"anchorMin", {0.5, 1}},
          {"anchorMax", {0.5, 1}},
          {"pivot", {0.5, 1}},
          {"size", {200, 40}}},
         {540, 680},
         {200, 40}},
        {"stretched over the screen",
         {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}},
         {0, 0},
         {1280, 720}},
        {"stretched with a margin taken off",
         {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {-40, -20}}},
         {20, 10},
         {1240, 700}},
    };
    for (const Case& c : cases) {
        json rect = c.rect;
        rect["type"] = "UiRect";
        Open({{"objects", {{{"name", "W"}, {"components", {rect}}}}}});
        ExpectBox(UiLayout({1280, 720}).BoxOf(RectAt("/W")), c.min, c.size, c.what);
    }
}

TEST_F(UiLayoutTest, SizesScaleToFitTheWindowWhileAnchorsFollowItsEdges) {
    Open({{"objects",
           {{{"name", "Clock"},
             {"components",
              {{{"type", "UiRect"},
                {"anchorMin", {1, 0}},
                {"anchorMax", {1, 0}},
                {"anchoredPosition", {-170, 48}},
                {"size", {160, 64}}}}}}}}});
    struct Case {
        Vec2 window;
        float scale;
        Vec2 min;
        Vec2 size;
    };
    // The scale is the smaller of width / 1280 and height / 720, and it multiplies offsets and
    // sizes but not the anchor point. At 1920 x 1080 it is 1.5, so the left edge is 1920 - 170 *
    // 1.5 - 240 / 2 = 1920 - 375 and the top is 48 * 1.5 - 96 / 2 = 24.
    const Case cases[] = {
        {{1920, 1080}, 1.5f, {1920 - 375, 24}, {240, 96}},
        // A wider window keeps the height's scale; the right-hand anchor still follows the edge.
        {{2560, 720}, 1.0f, {2560 - 250, 16}, {160, 64}},
        // A taller one keeps the width's scale.
        {{640, 1000}, 0.5f, {640 - 125, 8}, {80, 32}},
    };
    for (const Case& c : cases) {
        const UiLayout layout(c.window);
        EXPECT_FLOAT_EQ(layout.Scale(), c.scale);
        ExpectBox(layout.BoxOf(RectAt("/Clock")), c.min, c.size,
                  std::to_string(c.window.x) + " wide");
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheNearestRectangleAbove) {
    // The panel's middle object has no rectangle: the grandchild lays out in the panel.
    Open({{"objects",
           {{{"name", "Panel"},
             {"components",
              {{{"type", "UiRect"}, {"anchoredPosition", {0, 0}}, {"size", {400, 200}}}}},
             {"children",
              {{{"name", "Group"},
                {"children",
                 {{{"name", "Corner"},
                   {"components",
                    {{{"type", "UiRect"},
                      {"anchorMin", {1, 1}},
                      {"anchorMax", {1, 1}},
                      {"pivot", {1, 1}},
                      {"size", {50, 20}}}}}}}}}}}}}}});
    const UiLayout layout({2560, 1440});
    const UiBox panel = layout.BoxOf(RectAt("/Panel"));
    // Both ratios are 2 here: the 800 x 400 panel is centred on (1280, 720), so it starts at (880,
    // 520).
    ExpectBox(panel, {880, 520}, {800, 400}, "panel at twice the reference");
    ExpectBox(layout.BoxOf(RectAt("/Panel/Group/Corner")), panel.min + panel.size - Vec2{100, 40},
              {100, 40}, "corner inside the panel");
    // Place takes the parent's box from the caller, where BoxOf finds it by itself. Given the
    // nearest rectangle's box, the two must give the same answer.
    ExpectBox(layout.Place(RectAt("/Panel/Group/Corner"), panel),
              panel.min + panel.size - Vec2{100, 40}, {100, 40}, "placing in a given box agrees");
}

TEST_F(UiLayoutTest, ATreeDeclaringAPortraitWidthGrowsOnlyInAWindowTallerThanWide) {
    // A HUD-like tree: the root declares 860 reference pixels across; its corner piece moves down
    // 90 in portrait. A second root declares nothing, as a page laid out across 1280 would.
    Open({{"objects",
           {{{"name", "Hud"},
             {"components",
              {{{"type", "UiRect"},
                {"anchorMin", {0, 0}},
                {"anchorMax", {1, 1}},
                {"size", {0, 0}},
                {"portraitWidth", 860}}}},
             {"children",
              {{{"name", "Corner"},
                {"components",
                 {{{"type", "UiRect"},
                   {"anchorMin", {1, 0}},
                   {"anchorMax", {1, 0}},
                   {"pivot", {1, 0}},
                   {"anchoredPosition", {-20, 10}},
                   {"portraitShift", {0, 90}},
                   {"size", {100, 40}}}}}}}}},
            {{"name", "Page"}, {"components", {{{"type", "UiRect"}, {"size", {200, 50}}}}}}}}});
    struct Case {
        const char* what;
        Vec2 window;
        float hudScale;
        float shift;  // reference pixels the corner moves down
    };
    // In a window taller than wide the HUD scales to width / 860, but no further than height /
    // 1280 and no less than the plain fit. At 1000 x 1001 the first would be about 1.16, so the
    // cap of 1001 / 1280, about 0.78, applies. At 720 x 1280 it is 720 / 860, about 0.84, under a
    // cap of 1. The 90 px shift has no such easing: it applies in full as soon as the height
    // exceeds the width.
    const Case cases[] = {
        {"reference landscape", {1280, 720}, 1.0f, 0},
        {"squarer landscape", {1024, 768}, 0.8f, 0},
        {"square: the plain fit", {1000, 1000}, 0.78125f, 0},
        // Only just taller than square: the long-side cap keeps it next to the square's scale.
        {"one pixel taller than square", {1000, 1001}, 1001.0f / 1280.0f, 90},
        {"phone held upright", {720, 1280}, 720.0f / 860.0f, 90},
        {"larger phone held upright", {1080, 1920}, 1080.0f / 860.0f, 90},
    };
    for (const Case& c : cases) {
        const UiLayout layout(c.window);
        const UiRect& corner = RectAt("/Hud/Corner");
        EXPECT_FLOAT_EQ(layout.ScaleOf(corner), c.hudScale) << c.what;
        // The width belongs to the tree that declares it, so the page beside the HUD stays at the
        // plain fit even in portrait.
        EXPECT_FLOAT_EQ(layout.ScaleOf(RectAt("/Page")), layout.Scale()) << c.what;
        EXPECT_GE(layout.ScaleOf(corner), layout.Scale()) << c.what;
        const float s = c.hudScale;
        // The right edge sits 20 reference pixels in and the piece is 100 wide, hence 120 from the
        // window's edge. The portrait shift is in reference pixels too, so it is scaled along with
        // the offset of 10.
        ExpectBox(layout.BoxOf(corner), {c.window.x - 120 * s, (10 + c.shift) * s},
                  {100 * s, 40 * s}, c.what);
        // The interface walk draws what BoxOf lays out, with text at the same scale.
        int seen = 0;
        UiTree::Visit(GetScene(), layout, [&](const UiNode& n) {
            ++seen;
            ExpectBox(n.box, layout.BoxOf(n.rect).min, layout.BoxOf(n.rect).size, n.object.Path());
            EXPECT_FLOAT_EQ(n.scale, layout.ScaleOf(n.rect)) << c.what << " " << n.object.Path();
        });
        // Hud, Corner and Page. Without the count, a walk that visited nothing would pass the
        // checks inside the callback.
        EXPECT_EQ(seen, 3) << c.what;
    }
}

TEST(UiLayout, APortraitWidthNeverShrinksTheTreeNorGrowsItPastTheLongSidesFit) {
    const UiLayout upright({720, 1280});
    struct Case {
        float portraitWidth;
        float scale;
    };
    // The plain fit is 720 / 1280 = 0.5625 and the cap is 1280 / 1280 = 1. A width of 0 declares
    // nothing; 2000 would give 0.36 and is lifted to the plain fit; 600 would give 1.2 and is held
    // at 1.
    for (const Case c : {Case{0, 0.5625f}, Case{2000, 0.5625f}, Case{860, 720.0f / 860.0f},
                         Case{600, 1.0f}, Case{100, 1.0f}}) {
        EXPECT_FLOAT_EQ(upright.ScaleFor(c.portraitWidth), c.scale) << c.portraitWidth;
    }
    EXPECT_FLOAT_EQ(UiLayout({1280, 720}).ScaleFor(100), 1.0f) << "landscape keeps the plain fit";
}

TEST(UiLayout, ADegenerateWindowStillLaysOutFinitely) {
    // Zero and negative sides both become 1, which keeps the scale above zero.
    const UiLayout layout({0, -5});
    EXPECT_GT(layout.Scale(), 0.0f);
    EXPECT_EQ(layout.Screen().size, Vec2(1, 1));
}

}  // namespace
}  // namespace wf::test
