/*
 * Checks how LookInputFeed turns pointer input into look axes and how it sets the window's cursor.
 * The fixture opens a page with a button and a look stick, and a hidden window. PressAndMove()
 * then plays a press and a drag through the feed as two frames, and the tests read the result from
 * the axis services or the window. Where a drag begins decides which axes it may move.
 */
#include <gtest/gtest.h>

#include "app/LookInputFeed.h"
#include "platform/input/CursorState.h"
#include "platform/input/InputAxes.h"
#include "platform/input/VirtualAxes.h"
#include "platform/render/Window.h"
#include "platform/ui/LookStick.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

const UiLayout kLayout({1280, 720});

/// A menu page with one button at the top-left and a look stick at the bottom-right, and a
/// hidden window whose cursor the feed drives.
class LookInputFeedTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        window_ = Window::Open(options, nullptr);
        // Skipping in SetUp keeps the test body from running, so the tests can use window_ without
        // checking it.
        if (!window_) GTEST_SKIP() << "no window can be opened here";
        // The type is registered before the page is opened, because the page names LookStick as a
        // component.
        ComponentRegistry::Register<LookStick>();
        Service<ScreenSettings>().mobileControls = true;
        Open({{"objects",
               {CounterObject(),
                ButtonObject("Go", {100, 100}, {160, 60}),
                {{"name", "Pad"},
                 {"components", {{{"type", "LookStick"}, {"base", "Base"}}}},
                 {"children",
                  {{{"name", "Base"},
                    {"components", {Rect({0, 0}, {1100, 600}, {200, 200}), Image()}}}}}}}}});
        engine_->Frame(1.0f / 60.0f);
        feed_.SceneOpened();
    }
    void TearDown() override {
        // The window goes first, while what the base fixture set up still stands.
        window_.reset();
        WindowFixture::TearDown();
    }
    void Apply(bool menusUp) { feed_.Apply(*engine_, input_, kLayout, menusUp, *window_); }
    float Axis(std::string_view name) { return Service<VirtualAxes>().Get(name); }
    /// Presses at `at`, then moves 40 px right and 20 px up.
    void PressAndMove(Vec2 at) {
        // Starting from an empty state keeps one drag's held button and motion out of the next.
        input_ = {};
        input_.pointer = at;
        input_.pointerDown = input_.pointerPressed = true;
        Apply(true);
        input_.BeginFrame();
        // Motion counts upwards as positive while pointer positions grow downwards, hence +20 here
        // and -20 below: a press at (640, 300) ends at (680, 280).
        input_.pointerMotion = {40.0f, 20.0f};
        input_.pointer = at + Vec2{40.0f, -20.0f};
        Apply(true);
    }

    std::unique_ptr<Window> window_;
    LookInputFeed feed_;
    InputState input_;
};

TEST_F(LookInputFeedTest, ADragOffTheInterfaceFeedsBothMouseAxesAndOneOnAButtonOrStickDoesNot) {
    PressAndMove({640, 300});
    // 40 px across gives 2.0 and 20 px up gives 1.0, which is 0.05 for each pixel.
    EXPECT_FLOAT_EQ(Axis(VirtualAxes::kMouseX), 2.0f);
    EXPECT_FLOAT_EQ(Axis(VirtualAxes::kMouseY), 1.0f);
    EXPECT_FLOAT_EQ(Service<InputAxes>().Raw(InputAxes::kMouseX), 2.0f);

    PressAndMove({150, 120});
    EXPECT_EQ(Axis(VirtualAxes::kMouseX), 0.0f) << "begun on the button";
    EXPECT_FLOAT_EQ(Service<InputAxes>().Raw(InputAxes::kMouseX), 2.0f)
        << "the engine's own mouse axis still moves";

    PressAndMove({1150, 650});
    EXPECT_EQ(Axis(VirtualAxes::kMouseX), 0.0f) << "begun on the look stick";
    EXPECT_GT(Axis(VirtualAxes::kLookX), 0.0f) << "which the stick took instead";
}

TEST_F(LookInputFeedTest, TheCursorIsNeverLeftLockedWhileMenusOrADialogAreUp) {
    CursorState& cursor = Service<CursorState>();
    cursor.locked = true;
    cursor.visible = false;
    Apply(true);
    EXPECT_FALSE(window_->CursorLocked());
    EXPECT_TRUE(window_->CursorVisible());
    // The cursor state has not been touched since the first call, so this shows that menus
    // override the window and not the stored wish.
    Apply(false);
    EXPECT_FALSE(window_->CursorVisible()) << "out of the menus the wish holds";
    cursor.Release();
    Apply(false);
    EXPECT_FALSE(window_->CursorLocked());
    EXPECT_TRUE(window_->CursorVisible());
}

}  // namespace
}  // namespace wf::test
