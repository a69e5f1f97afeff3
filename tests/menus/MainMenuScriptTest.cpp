/*
 * Drives a main menu through its operations and observes the effects around it: panels shown or
 * hidden, the menu sound's volume, logged analytics lines, pages passed to the link opener, the
 * next scene and the quit request. SetUp installs the link recorder and registers a scene for Play
 * to open, both before a menu exists. OpenMenu then runs one frame, so start-up work is done
 * before a test acts. Operations are called directly, by name through Call, or by pressing a
 * button bound to them in the document.
 */
#include "menus/MainMenuScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "tests/support/MatchFlowFixture.h"
#include "tests/support/RecordingLinkOpener.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// A main menu whose links are caught instead of reaching a browser.
class MainMenuScriptTest : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        // The recorder needs the engine's services, so it is an optional filled after the base
        // set-up and not a member constructed together with the fixture.
        links_.emplace(engine_->Services());
        // Gives Play a scene to open: a blank document registered as vehicleSelection, with its
        // path written relative to the assets folder.
        const std::string blank =
            std::filesystem::relative(std::string(WF_TEST_SUPPORT_DIR) + "/Blank.json",
                                      WF_ASSETS_DIR)
                .string();
        engine_->Scenes().Add({"vehicleSelection", blank});
    }

    static json Panel(const std::string& name, bool active) {
        return {{"name", name}, {"active", active}};
    }
    static json MenuButton(const std::string& name, const json& binding) {
        // The binding's fields are merged over these defaults, so a caller gives just the
        // operation and its argument.
        json button = {{"type", "Button"}, {"target", "/Menu"}, {"component", "MainMenuScript"}};
        button.update(binding);
        return {{"name", name}, {"components", {button}}};
    }

    // The flags are loaded as true and the sound at 0.2 so that the first frame's changes show;
    // loaded as false and 1.0, the first-run test would pass with no work done. Extra objects join
    // at the top level, beside the menu.
    void OpenMenu(const json& extraObjects = json::array()) {
        json objects = {{{"name", "Menu"},
                         {"components",
                          {{{"type", "MainMenuScript"},
                            {"settingsPanel", "Settings"},
                            {"exitPanel", "Exit"},
                            {"privacyPolicyPanel", "Privacy"},
                            {"WatchVideo", "Offer"},
                            {"loadingpanel", "Loading"},
                            {"isExit", true},
                            {"isPrivacyPolicy", true},
                            {"isLevelSelection", true},
                            {"isSettingsPanel", true},
                            {"Gamesounds", "Sounds"}}}},
                         {"children",
                          {Panel("Settings", false),
                           Panel("Exit", false),
                           Panel("Privacy", false),
                           Panel("Offer", false),
                           Panel("Loading", false),
                           {{"name", "Sounds"},
                            {"components",
                             {{{"type", "SoundSource"}, {"clip", "music"}, {"volume", 0.2}}}}}}}}};
        for (const json& extra : extraObjects) objects.push_back(extra);
        Open({{"objects", objects}});
        engine_->Frame(1.0f / 60.0f);
    }
    MainMenuScript& Menu() { return *At("/Menu").Get<MainMenuScript>(); }
    bool Shown(const std::string& path) { return At(path).ActiveSelf(); }

    std::vector<std::string> Opened() const { return links_->Links(); }

    std::optional<RecordingLinkOpener> links_;
};

TEST_F(MainMenuScriptTest, FirstRunSetsTheMenuSoundFullAndClearsThePanelFlags) {
    OpenMenu();
    EXPECT_EQ(At("/Menu/Sounds").Get<SoundSource>()->volume, 1.0f);
    EXPECT_FALSE(Menu().isExit);
    EXPECT_FALSE(Menu().isLevelSelection);
    EXPECT_FALSE(Menu().isSettingsPanel);
    EXPECT_TRUE(Menu().isPrivacyPolicy) << "only PrivacyPolicy clears it";
    Menu().PrivacyPolicy();
    EXPECT_FALSE(Menu().isPrivacyPolicy);
}

TEST_F(MainMenuScriptTest, PlayCoversTheMenuSilencesItAndOpensTheCareerGarage) {
    OpenMenu();
    Menu().Play();
    EXPECT_TRUE(Shown("/Menu/Loading"));
    EXPECT_EQ(At("/Menu/Sounds").Get<SoundSource>()->volume, 0.0f);
    EXPECT_TRUE(Logged("Analytics LevelStarted: OnPlay, MainMenu"));
    // The scene has changed by the end of this frame. The cover, the silence and the log line are
    // checked before it, while the menu's own objects can still be looked up.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneName(), "vehicleSelection");
}

TEST_F(MainMenuScriptTest, EachButtonLogsItsTwoAnalyticsTexts) {
    struct Case {
        const char* operation;
        const char* line;
    };
    for (const Case c : {Case{"MoreApps", "MainMenu, More"}, Case{"RateUs", "MainMenu, RateUS"},
                         Case{"YesExit", "OnExit, Yes"}, Case{"extadd", "OnExit, MainMenu"},
                         Case{"noadbtn", "OnExit, No"}}) {
        OpenMenu();
        // Cleared after the menu has opened, so lines from start-up or from an earlier case cannot
        // add to the count of exactly 1.
        log_->Clear();
        ASSERT_TRUE(Menu().Call(c.operation));
        EXPECT_EQ(log_->CountWith({"Analytics LevelStarted: ", c.line}), 1) << c.operation;
    }
}

TEST_F(MainMenuScriptTest, MoreAppsAndRateUsOpenTheirPagesThroughTheAdvertisingLayer) {
    OpenMenu();
    Menu().MoreApps();
    Menu().RateUs();
    ASSERT_EQ(Opened().size(), 2u);
    EXPECT_EQ(Opened()[0], "https://wreckfield.example/games");
    EXPECT_EQ(Opened()[1], "https://wreckfield.example/rate");
}

TEST_F(MainMenuScriptTest, YesExitAsksTheEngineToQuitAndNothingElseDoes) {
    OpenMenu();
    // One menu serves all these calls, so the quit request must still be unset after each. YesExit
    // comes last because a request already made would spoil these checks.
    for (const char* other : {"extadd", "noadbtn", "shop", "No", "RewardedVideo"}) {
        ASSERT_TRUE(Menu().Call(other));
        EXPECT_FALSE(engine_->QuitRequested()) << other;
    }
    Menu().YesExit();
    EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(MainMenuScriptTest, ShopShowsTheVideoOfferAndNoHidesIt) {
    OpenMenu();
    Menu().shop();
    EXPECT_TRUE(Shown("/Menu/Offer"));
    Menu().No();
    EXPECT_FALSE(Shown("/Menu/Offer"));
}

TEST_F(MainMenuScriptTest, EnableMenuTogglesThePanelSoTwoPressesLeaveItAsItWas) {
    OpenMenu(json::array({MenuButton("SettingsButton", {{"operation", "EnableMenu"},
                                                        {"argumentKind", "object"},
                                                        {"objectValue", "/Menu/Settings"}}),
                          MenuButton("ExitButton", {{"operation", "EnableMenu"},
                                                    {"argumentKind", "object"},
                                                    {"objectValue", "/Menu/Exit"}})}));
    // Shown before the first press, so the two buttons cover both directions: Settings goes
    // hidden, shown, hidden, and Exit goes shown, hidden, shown.
    At("/Menu/Exit").SetActive(true);
    struct Case {
        const char* button;
        const char* panel;
        bool before;
    };
    for (const Case c : {Case{"/SettingsButton", "/Menu/Settings", false},
                         Case{"/ExitButton", "/Menu/Exit", true}}) {
        Button& button = *At(c.button).Get<Button>();
        ASSERT_TRUE(button.Press());
        EXPECT_EQ(Shown(c.panel), !c.before) << c.panel;
        ASSERT_TRUE(button.Press());
        EXPECT_EQ(Shown(c.panel), c.before) << c.panel;
    }
    EXPECT_FALSE(Shown("/Menu/Privacy")) << "only the bound panel changes";
}

// A panel that is not there, or a panel named as text, is the scene's fault: the load says so.
TEST_F(MainMenuScriptTest, EnableMenuBoundWithoutAPanelStopsTheLoad) {
    struct Case {
        const char* what;
        json binding;
        const char* mentions;
    };
    // The two bindings fail for different reasons. The first has the right kind of argument but a
    // path that leads nowhere, so the error names the path; the second passes text where the
    // operation takes an object, so the error names the operation.
    for (const Case& c :
         {Case{"missing panel",
               {{"operation", "EnableMenu"},
                {"argumentKind", "object"},
                {"objectValue", "/Menu/Nowhere"}},
               "/Menu/Nowhere"},
          Case{"panel as text",
               {{"operation", "EnableMenu"}, {"argumentKind", "text"}, {"textValue", "/Menu/Exit"}},
               "EnableMenu"}}) {
        std::string error;
        // The menu and its component are present, so the button's target can be found and the
        // argument remains as the fault.
        json objects = {{{"name", "Menu"}, {"components", {{{"type", "MainMenuScript"}}}}},
                        MenuButton("Broken", c.binding)};
        EXPECT_FALSE(engine_->OpenDocument("Broken", {{"objects", objects}}, &error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace wf::test
