/*
 * Times the opening animation of a main menu: the header slides home first, then after a wait the
 * right and left buttons follow in pairs. OpenMenu builds the layout and Frame advances it, noting
 * in started_ when each object listed in names_ first moved; Started and Home then tell when an
 * object set off and whether it has arrived. Waits count game time while slides run on real time,
 * which the tests with a stopped clock keep apart. The last test covers documents that are refused
 * on loading.
 */
#include "menus/MainMenuAnimationHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiRect.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
// A wait ends on the first frame at or after it is due: one frame late at most.
constexpr double kSlack = 1.5 * kFrame;

class MainMenuAnimationHolderTest : public MatchFlowFixture {
  protected:
    static json Rect(const std::string& name, float x, float y) {
        return {{"name", name},
                {"components", {{{"type", "UiRect"}, {"anchoredPosition", {x, y}}}}}};
    }

    /// A menu whose header sits above the screen and whose columns sit off either side.
    void OpenMenu(int pairs) {
        // The starting places are shared with Frame, which compares against exactly 400 and 700 to
        // decide that an object has moved. Changing one of these numbers means changing it there
        // too.
        json children = json::array({Rect("Header", 0.0f, 400.0f)});
        json right = json::array();
        json left = json::array();
        for (int i = 0; i < pairs; ++i) {
            children.push_back(Rect("R" + std::to_string(i), 700.0f, 0.0f));
            children.push_back(Rect("L" + std::to_string(i), -700.0f, 0.0f));
            right.push_back("R" + std::to_string(i));
            left.push_back("L" + std::to_string(i));
            names_.push_back("R" + std::to_string(i));
            names_.push_back("L" + std::to_string(i));
        }
        names_.push_back("Header");
        Open({{"objects",
               {{{"name", "Menu"},
                 {"components",
                  {{{"type", "MainMenuAnimationHolder"},
                    {"headerObjects", {"Header"}},
                    {"objects_Right", right},
                    {"objects_Left", left}}}},
                 {"children", children}}}}});
    }
    Vec2 Position(const std::string& name) {
        return At("/Menu/" + name).Get<UiRect>()->anchoredPosition;
    }
    bool Home(const std::string& name) {
        const Vec2 at = Position(name);
        return std::abs(at.x) < 1e-3f && std::abs(at.y) < 1e-3f;
    }
    /// One frame; notes the real time at which each object first leaves its starting place.
    void Frame() {
        engine_->Frame(kFrame);
        for (const std::string& name : names_) {
            const Vec2 at = Position(name);
            const bool moved = name == "Header" ? at.y != 400.0f : std::abs(at.x) != 700.0f;
            // Only the first movement is recorded. Real time is used because it runs on while the
            // time scale is zero.
            if (moved && !started_.contains(name)) started_[name] = engine_->Clock().RealTime();
        }
    }
    void Frames(float seconds) {
        // Runs whole frames at 60 per second, so 0.35 s is 21 frames. Rounding, not truncating,
        // keeps a product that falls just below a whole number from losing a frame.
        for (long i = 0; i < std::lround(seconds * 60.0f); ++i) Frame();
    }
    std::optional<double> Started(const std::string& name) const {
        const auto it = started_.find(name);
        if (it == started_.end()) return std::nullopt;
        return it->second;
    }
    std::size_t Routines() { return GetScene().GetScheduler().LiveRoutines(); }

    std::vector<std::string> names_;
    std::map<std::string, double> started_;
};

TEST_F(MainMenuAnimationHolderTest, TheHeaderStartsAt03sAndThePairsFollowEvery01sFrom06sLater) {
    OpenMenu(3);
    Frames(2.0f);
    ASSERT_TRUE(Started("Header"));
    const double header = *Started("Header");
    EXPECT_NEAR(header, 0.3, kSlack);
    // The 0.6 s is the 0.5 s wait after the header plus the 0.1 s before each pair. Pair 2 is
    // therefore due 0.8 s after the header, about 1.1 s from the start.
    for (int i = 0; i < 3; ++i) {
        const std::string right = "R" + std::to_string(i);
        const std::string left = "L" + std::to_string(i);
        ASSERT_TRUE(Started(right)) << right;
        ASSERT_TRUE(Started(left)) << left;
        EXPECT_NEAR(*Started(right) - header, 0.6 + 0.1 * i, kSlack) << right;
        EXPECT_EQ(*Started(left), *Started(right)) << "a pair moves together";
    }
    for (const std::string& name : names_) EXPECT_TRUE(Home(name)) << name;
    EXPECT_EQ(Routines(), 0u);
}

TEST_F(MainMenuAnimationHolderTest, TheHeaderRingsPastItsPlaceAndSettlesIn045s) {
    OpenMenu(0);
    // Samples each frame from 0.2 s into the slide until just before its end at 0.75 s, because
    // the final position alone would not reveal the overshoot.
    Frames(0.3f + 0.2f);
    float lowest = Position("Header").y;
    while (engine_->Clock().RealTime() < 0.3 + 0.45 - kSlack) {
        Frame();
        lowest = std::min(lowest, Position("Header").y);
    }
    EXPECT_LT(lowest, 0.0f) << "an elastic ease carries it past (0, 0) on the way";
    Frames(2.0f * kFrame);
    EXPECT_TRUE(Home("Header"));
}

TEST_F(MainMenuAnimationHolderTest, WithoutButtonsTheRoutineEndsAfterTheHeaderAndTheWait) {
    OpenMenu(0);
    // At 0.75 s the wait that ends at 0.8 s is still running; 0.1 s more makes 0.85 s and the
    // routine is gone.
    Frames(0.3f + 0.5f - 0.05f);
    EXPECT_EQ(Routines(), 1u) << "still waiting after the header";
    Frames(0.1f);
    EXPECT_EQ(Routines(), 0u);
    EXPECT_TRUE(Home("Header"));
}

TEST_F(MainMenuAnimationHolderTest, WaitsStopWithGameTimeWhileTheSlidesRunOnRealTime) {
    OpenMenu(2);
    Frames(0.35f);
    ASSERT_TRUE(Started("Header"));
    engine_->Clock().SetTimeScale(0.0f);
    Frames(3.0f);
    EXPECT_TRUE(Home("Header")) << "the header's slide ignores the stopped game time";
    EXPECT_FALSE(Started("R0")) << "the wait before the buttons is game time";
    engine_->Clock().SetTimeScale(1.0f);
    const double resumed = engine_->Clock().RealTime();
    Frames(1.0f);
    ASSERT_TRUE(Started("R0"));
    // 0.05 s of the 0.5 s wait passed before the stop, then 0.1 s before the first pair.
    EXPECT_NEAR(*Started("R0") - resumed, 0.45 + 0.1, 2.0 * kSlack);
    EXPECT_TRUE(Home("R1"));
    EXPECT_TRUE(Home("L1"));
}

TEST_F(MainMenuAnimationHolderTest, AButtonStartedDuringAStopArrivesWhileTimeIsStopped) {
    OpenMenu(1);
    // The first pair is due at 0.9 s, and two further frames let its slide begin without
    // finishing. The 0.15 s at time scale zero must then complete it.
    Frames(0.3f + 0.5f + 0.1f + 2.0f * kFrame);
    ASSERT_TRUE(Started("R0"));
    ASSERT_FALSE(Home("R0"));
    engine_->Clock().SetTimeScale(0.0f);
    Frames(0.15f);
    EXPECT_TRUE(Home("R0"));
    EXPECT_TRUE(Home("L0"));
}

TEST_F(MainMenuAnimationHolderTest, ALoadedMenuMustPairEveryRightButtonWithALeftOne) {
    std::string error;
    // Two right buttons face one left button. All the named objects exist and have a UiRect, so
    // the uneven count is what the load must object to.
    const json menu = {{"objects",
                        {{{"name", "Menu"},
                          {"components",
                           {{{"type", "MainMenuAnimationHolder"},
                             {"objects_Right", {"R0", "R1"}},
                             {"objects_Left", {"L0"}}}}},
                          {"children", {Rect("R0", 1, 0), Rect("R1", 1, 0), Rect("L0", -1, 0)}}}}}};
    EXPECT_FALSE(engine_->OpenDocument("Fixture", menu, &error));
    EXPECT_NE(error.find("objects_Left"), std::string::npos) << error;

    // Title exists but has no UiRect, so it has no position to animate. The error must name the
    // list entry with its index.
    const json plain = {
        {"objects",
         {{{"name", "Menu"},
           {"components", {{{"type", "MainMenuAnimationHolder"}, {"headerObjects", {"Title"}}}}},
           {"children", {{{"name", "Title"}}}}}}}};
    EXPECT_FALSE(engine_->OpenDocument("Fixture", plain, &error));
    EXPECT_NE(error.find("headerObjects[0]"), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
