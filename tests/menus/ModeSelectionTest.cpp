/*
 * Choosing a theme saves its name, shows the loading object and opens the garage scene at the end
 * of the frame. The tests drive the page through Call with the button names, then step single
 * frames to separate what happens at once from what waits.
 */
#include <gtest/gtest.h>

#include "menus/ModeSelection.h"
#include "platform/ui/ScreenSettings.h"
#include "tests/career/CareerMenuFixture.h"

namespace wf::test {
namespace {

class ModeSelectionTest : public CareerMenuFixture {
  protected:
    void OpenPage() {
        Open({{"objects",
               {{{"name", "Themes"},
                 {"components", {{{"type", "ModeSelection"}, {"loading", "Loading"}}}},
                 {"children", {Object("Loading", false)}}}}}});
    }
    // Looked up afresh on each call, because every opened scene brings a new page.
    ModeSelection& Page() { return *At("/Themes").Get<ModeSelection>(); }
};

TEST_F(ModeSelectionTest, EachThemeIsSavedLetterForLetterAndLeadsToTheGarage) {
    struct Case {
        const char* button;
        const char* saved;
    };
    for (const Case c :
         {Case{"SANDSTORM", "SandStorm"}, Case{"FROZEN", "Frozen"}, Case{"MUD", "MUD"}}) {
        // Overwrites the last case's value, so a theme that saves nothing cannot pass on old text.
        Store().SetText("Mode", "before");
        OpenPage();
        engine_->Frame(1.0f / 60.0f);
        ASSERT_TRUE(Page().Call(c.button));
        EXPECT_EQ(Store().GetText("Mode"), c.saved);
        EXPECT_TRUE(At("/Themes/Loading").ActiveSelf()) << c.button;
        EXPECT_EQ(SceneName(), "Fixture") << "the garage opens at the end of a frame";
        engine_->Frame(1.0f / 60.0f);
        EXPECT_EQ(SceneName(), "vehicleSelection") << c.button;
    }
}

TEST_F(ModeSelectionTest, ThePageItCoversIsHiddenWhileItShowsAndBackAfterItCloses) {
    Open({{"objects",
           {Object("Modes"),
            {{"name", "Themes"},
             {"active", false},
             {"components",
              {{{"type", "ModeSelection"}, {"loading", "Loading"}, {"coveredPage", "/Modes"}}}},
             {"children", {Object("Loading", false)}}}}}});
    SceneObject& modes = At("/Modes");
    SceneObject& themes = At("/Themes");
    // The second visit shows that hiding and restoring work each time the page opens, not just the
    // first.
    for (int visit = 0; visit < 2; ++visit) {
        themes.SetActive(true);
        engine_->Frame(1.0f / 60.0f);
        EXPECT_FALSE(modes.ActiveSelf()) << "the mode list shows through the themes";
        themes.SetActive(false);
        engine_->Frame(1.0f / 60.0f);
        EXPECT_TRUE(modes.ActiveSelf()) << "back leads to an empty screen";
    }
    // Leaves with the themes still showing, so the scene unloads while the covered page is hidden.
    themes.SetActive(true);
    ASSERT_TRUE(Page().Call("MUD"));
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "vehicleSelection") << "and the unload took both pages quietly";
}

TEST_F(ModeSelectionTest, FirstRunRunsTheMenuAtNormalSpeedWithTheScreenAwake) {
    // Time is stopped before the page opens, so a scale of 1 afterwards can only come from the
    // opening.
    engine_->Clock().SetTimeScale(0.0f);
    OpenPage();
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(engine_->Clock().TimeScale(), 1.0f);
    EXPECT_TRUE(Service<ScreenSettings>().neverSleep);
}

}  // namespace
}  // namespace wf::test
