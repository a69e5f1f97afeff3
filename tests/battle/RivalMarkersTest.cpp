// Rival markers in a small scene: a camera at the origin looking along +z and rivals placed
// round it, with no physics to move them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/RivalMarkers.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class RivalMarkersTest : public GameFixture {
  protected:
    /// Opens a scene with the camera, a rival at each of `rivals` and three markers, whose band
    /// declares `portraitWidth` as the HUD does.
    void OpenWith(const std::vector<std::vector<float>>& rivals, float portraitWidth = 0.0f) {
        json objects = json::array();
        objects.push_back({{"name", "Camera"}, {"tag", "FollowCamera"}, {"position", {0, 0, 0}}});
        for (std::size_t i = 0; i < rivals.size(); ++i)
            objects.push_back({{"name", "Rival" + std::to_string(i)},
                               {"tag", "EnemyCars"},
                               {"position", rivals[i]}});
        json markers = json::array();
        json children = json::array();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Marker" + std::to_string(i);
            markers.push_back(name);
            children.push_back({{"name", name},
                                {"active", false},
                                {"components",
                                 {{{"type", "UiRect"}, {"size", {120, 32}}},
                                  {{"type", "TextWidget"}, {"text", ""}}}}});
        }
        objects.push_back({{"name", "Markers"},
                           {"components",
                            {{{"type", "UiRect"},
                              {"anchorMin", {0, 0}},
                              {"anchorMax", {1, 1}},
                              {"size", {0, 0}},
                              {"portraitWidth", portraitWidth}},
                             {{"type", "RivalMarkers"}, {"markers", markers}}}},
                           {"children", children}});
        Open({{"objects", objects}});
        engine_->Frame(1.0f / 60.0f);
    }
    const UiRect& Marker(int i) { return *At("/Markers/Marker" + std::to_string(i)).Get<UiRect>(); }
    bool Shown(int i) { return Marker(i).Owner().ActiveSelf(); }
    std::string Text(int i) { return Marker(i).Owner().Get<TextWidget>()->text; }
};

TEST_F(RivalMarkersTest, RivalsInViewGetNoneAndTheOthersGetTheNearestMarkersOnTheirSide) {
    OpenWith({{0, 0, 20}, {-30, 0, -10}, {25, 0, 0}, {0, 0, -80}});
    // In view: the one ahead. Out of view, nearest first: right (25 m), left (32 m), behind.
    ASSERT_TRUE(Shown(0) && Shown(1) && Shown(2));
    std::vector<std::string> texts = {Text(0), Text(1), Text(2)};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"25 m >", "< 32 m", "< 80 m"}));
    for (int i = 0; i < 3; ++i) {
        const bool right = Text(i).back() == '>';
        EXPECT_EQ(Marker(i).anchorMin.x, right ? 1.0f : 0.0f) << Text(i);
    }
}

TEST_F(RivalMarkersTest, RivalsAtOneBearingStackInsteadOfCoveringEachOther) {
    struct Case {
        Vec2 window;
        float portraitWidth;  // a phone held upright lays the HUD out larger than the plain fit
    };
    for (const Case c : {Case{{1280, 720}, 0.0f}, Case{{720, 1280}, 860.0f}}) {
        const std::string size =
            std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y));
        Service<ScreenSettings>().windowPixels = c.window;
        // Far enough behind that the stack of three runs into the foot of its band.
        OpenWith({{-13, 0, -27}, {-13.3f, 0, -27.3f}, {-13.6f, 0, -27.6f}}, c.portraitWidth);
        const RivalMarkers& markers = *At("/Markers").Get<RivalMarkers>();
        const UiLayout layout(c.window);
        const float step = markers.markerHeight * layout.ScaleOf(Marker(0));
        std::vector<float> centres;  // window pixels
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Shown(i)) << size;
            EXPECT_EQ(Marker(i).anchorMin.x, 0.0f) << size;
            centres.push_back(layout.BoxOf(Marker(i)).Centre().y);
        }
        std::sort(centres.begin(), centres.end());
        EXPECT_GE(centres[1] - centres[0], step - 0.01f) << size;
        EXPECT_GE(centres[2] - centres[1], step - 0.01f) << size;
        EXPECT_LE(centres[2], markers.bandBottom * c.window.y + 0.01f)
            << size << ": the stack keeps to its band";
    }
}

TEST_F(RivalMarkersTest, AllInViewShowsNoMarkers) {
    OpenWith({{0, 0, 20}, {5, 1, 40}});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i));
}

}  // namespace
}  // namespace wf::test
