/*
 * Activating the trigger object opens a panel and writes the scene's text into it. The test does
 * so twice to show that this happens on each showing.
 */
#include "menus/PopUp.h"

#include <gtest/gtest.h>

#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

class PopUpTest : public MatchFlowFixture {
  protected:
    void OpenScene() {
        Open({{"objects",
               {{{"name", "Trigger"},
                 {"active", false},
                 {"components",
                  {{{"type", "PopUp"},
                    {"pop_up_panel", "/Panel"},
                    {"pop_up_text", "/Panel/Message"},
                    {"text_to_show", "Coming soon"}}}}},
                {{"name", "Panel"}, {"active", false}, {"children", {Text("Message", "old")}}}}}});
    }
};

TEST_F(PopUpTest, EachShowingOpensThePanelWithTheScenesText) {
    OpenScene();
    EXPECT_FALSE(At("/Panel").ActiveSelf());
    for (int showing = 0; showing < 2; ++showing) {
        // Checked without running a frame, so the panel has to open during the activation itself.
        At("/Trigger").SetActive(true);
        EXPECT_TRUE(At("/Panel").ActiveSelf()) << "showing " << showing;
        EXPECT_EQ(TextAt("/Panel/Message"), "Coming soon");
        // Hides the panel and wipes its text, so the second round passes only if both are set
        // anew.
        At("/Panel").SetActive(false);
        At("/Panel/Message").Get<TextWidget>()->text = "";
        At("/Trigger").SetActive(false);
    }
}

}  // namespace
}  // namespace wf::test
