/*
 * Checks that MoreGames and RateUS attach themselves to the Button beside them and open their page
 * once per press. OpenButton builds the scene and runs one frame for the wiring; presses then
 * reach a RecordingLinkOpener, whose list the tests read. The button also has a binding of its
 * own, and its log line shows that both reactions take place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menus/MoreGames.h"
#include "menus/RateUS.h"
#include "platform/ui/Button.h"
#include "tests/support/MatchFlowFixture.h"
#include "tests/support/RecordingLinkOpener.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// Buttons that wire themselves to the advertising layer; links are caught, not opened.
class AdvertisingButtonsTest : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        // Needs the engine's services, so it can be created only after the base set-up; the
        // optional makes that delay possible.
        links_.emplace(engine_->Services());
    }

    /// A button bound to the menu's exit "no", with `component` beside it on the same object.
    void OpenButton(const std::string& component, bool withButton = true) {
        json components = {{{"type", component}}};
        if (withButton)
            components.push_back({{"type", "Button"},
                                  {"target", "/Menu"},
                                  {"component", "MainMenuScript"},
                                  {"operation", "noadbtn"}});
        Open({{"objects",
               {{{"name", "Ad"}, {"components", components}},
                {{"name", "Menu"}, {"components", {{{"type", "MainMenuScript"}}}}}}}});
        engine_->Frame(1.0f / 60.0f);
    }

    std::vector<std::string> Opened() const { return links_->Links(); }

    std::optional<RecordingLinkOpener> links_;
};

TEST_F(AdvertisingButtonsTest, EachButtonOpensItsPageOncePerPress) {
    struct Case {
        const char* component;
        const char* page;
    };
    for (const Case c : {Case{"MoreGames", "https://wreckfield.example/games"},
                         Case{"RateUS", "https://wreckfield.example/rate"}}) {
        links_->Clear();
        OpenButton(c.component);
        EXPECT_TRUE(Opened().empty()) << c.component << ": nothing opens before a press";
        Button& button = *At("/Ad").Get<Button>();
        // Two presses must give two links. A component that attached itself twice would give four.
        button.Press();
        button.Press();
        EXPECT_EQ(Opened(), (std::vector<std::string>{c.page, c.page})) << c.component;
        EXPECT_EQ(log_->CountWith({"OnExit, No"}), 2) << c.component << ": the binding still runs";
        // Starts the next case with an empty log, or its count of binding lines would come to 4
        // instead of 2.
        log_->Clear();
    }
}

TEST_F(AdvertisingButtonsTest, TheButtonFieldIsTheButtonOnTheSameObject) {
    OpenButton("MoreGames");
    EXPECT_EQ(At("/Ad").Get<MoreGames>()->MoreAppsButton.Get(), At("/Ad").Get<Button>());
    OpenButton("RateUS");
    EXPECT_EQ(At("/Ad").Get<RateUS>()->RateUSButton.Get(), At("/Ad").Get<Button>());
}

TEST_F(AdvertisingButtonsTest, ACopyOfAWiredButtonOpensItsPageOncePerPress) {
    OpenButton("RateUS");
    SceneObject& copy = GetScene().Clone(At("/Ad"), Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine_->Frame(1.0f / 60.0f);
    // Had the clone kept the original's listener as well as adding its own, this one press would
    // open two pages.
    copy.Get<Button>()->Press();
    EXPECT_EQ(Opened().size(), 1u) << "the copy wires its own press and inherits none";
}

TEST_F(AdvertisingButtonsTest, WithoutAButtonOnItsObjectItSaysSoAndCarriesOn) {
    OpenButton("RateUS", false);
    EXPECT_TRUE(Logged("/Ad: RateUS has no button on its object"));
    Run(0.1f);
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
}  // namespace wf::test
