/*
 * Exercises a menu's settings panel from the stored integers to what the player sees and hears.
 * OpenMenu builds the scene and runs one frame, by the end of which the component has read the
 * store and applied the choices, so saved values must be stored before it. The setters save a
 * choice, light its marker and apply it if it is valid, while CancelSettings writes remembered
 * values back without applying them. The cover tests follow EnableLoadingScreen through the fade
 * in, the named switch behind the cover and the fade out.
 */
#include "menus/GameSettingsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/GameAudio.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/UiRect.h"
#include "state/CustomGameManager.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// The settings panel of a menu: every marker starts lit, so a marker left dark was hidden.
class GameSettingsManagerTest : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        Service<GameAudio>().SetOutput(&audio_);
    }
    void TearDown() override {
        // The service was given the address of audio_, a member of this fixture, so the link is
        // cut before the base tears down and the members are destroyed.
        Service<GameAudio>().SetOutput(nullptr);
        MatchFlowFixture::TearDown();
    }
    static json Marker(const std::string& name) { return {{"name", name}}; }
    static json Sound(const std::string& name, const std::string& clip) {
        return {{"name", name}, {"components", {{{"type", "SoundSource"}, {"clip", clip}}}}};
    }
    // Builds names such as Control0 to Control3, matching the markers OpenMenu creates. A marker's
    // place in the list is the choice value that lights it.
    static json Paths(const std::string& prefix, int count) {
        json paths = json::array();
        for (int i = 0; i < count; ++i) paths.push_back(prefix + std::to_string(i));
        return paths;
    }

    // May be called twice in one test to imitate a new start: the scene is built afresh while the
    // store keeps what was saved.
    void OpenMenu(const json& sceneValues = json::object()) {
        json children = json::array();
        for (const char* kind : {"Control", "Music", "Sound", "Shadow"}) {
            const int count = std::string(kind) == "Control" ? 4 : 2;
            for (int i = 0; i < count; ++i) children.push_back(Marker(kind + std::to_string(i)));
        }
        children.push_back(Sound("MenuSound", "click"));
        children.push_back(Sound("MenuMusic", "music"));
        children.push_back(Marker("MainPanel"));
        children.push_back(Marker("Modes"));
        children.push_back({{"name", "Showroom"}, {"active", false}});
        children.push_back({{"name", "Cover"},
                            {"active", false},
                            {"components", {{{"type", "UiRect"}, {"opacity", 0.0}}}}});
        json settings = {{"type", "GameSettingsManager"},    {"controlsGlow", Paths("Control", 4)},
                         {"musicglow", Paths("Music", 2)},   {"soundsGlow", Paths("Sound", 2)},
                         {"shadowGlow", Paths("Shadow", 2)}, {"menu", "MainPanel"},
                         {"modeSelection", "Modes"},         {"monsterSelection", "Showroom"},
                         {"soundAudioSource", "MenuSound"},  {"musicAudioSource", "MenuMusic"},
                         {"LoadingScreen", "Cover"}};
        // Merged over the defaults, so a test can preset component fields, such as the remembered
        // values, or replace a default one.
        settings.update(sceneValues);
        Open({{"objects",
               {{{"name", "Menu"}, {"components", {settings}}, {"children", children}}}}});
        engine_->Frame(1.0f / 60.0f);
    }
    GameSettingsManager& Settings() { return *At("/Menu").Get<GameSettingsManager>(); }
    bool Shown(const std::string& name) { return At("/Menu/" + name).ActiveSelf(); }
    /// Which markers of one kind are lit, as "0100".
    std::string Lit(const std::string& kind, int count) {
        std::string lit;
        for (int i = 0; i < count; ++i) lit += Shown(kind + std::to_string(i)) ? '1' : '0';
        return lit;
    }
    float Volume() { return Service<GameAudio>().Volume(); }
    ScreenSettings& Screen() { return Service<ScreenSettings>(); }
    float CoverOpacity() { return At("/Menu/Cover").Get<UiRect>()->opacity; }
    bool MusicPlaying() { return At("/Menu/MenuMusic").Get<SoundSource>()->IsPlaying(); }

    SilentAudioOutput audio_;
};

TEST_F(GameSettingsManagerTest, AFreshStoreStartsWithEverythingOnAndTheFirstMarkersLit) {
    // Left over from elsewhere: the menu must set every one of them, not trust them.
    Service<GameAudio>().SetVolume(0.25f);
    Screen().controlScheme = 2;
    Screen().shadows = false;
    CustomGameManager::Instance().sceneName = "GamePlay";
    OpenMenu();
    EXPECT_EQ(Lit("Control", 4), "1000");
    EXPECT_EQ(Lit("Sound", 2), "10");
    EXPECT_EQ(Lit("Music", 2), "10");
    EXPECT_EQ(Lit("Shadow", 2), "10");
    EXPECT_EQ(Screen().controlScheme, 0) << "touch-screen buttons";
    EXPECT_TRUE(Screen().shadows);
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_TRUE(Shown("MenuSound"));
    EXPECT_TRUE(Shown("MenuMusic"));
    EXPECT_EQ(CustomGameManager::Instance().sceneName, "MainMenu");
    EXPECT_TRUE(Logged("Music :0"));
    EXPECT_TRUE(Logged("Sound :0"));
    EXPECT_EQ(GameSettingsManager::instance.Get(), &Settings());
}

TEST_F(GameSettingsManagerTest, SavedChoicesAreShownAndAppliedWhenTheMenuOpens) {
    Store().SetInt("Controls", 2);
    // Sound, music and shadows are stored as 0 for on and 1 for off, so "01" below reads as off.
    // Controls holds the index of the scheme, so 2 lights the third marker.
    Store().SetInt("Sound", 1);
    Store().SetInt("Music", 1);
    Store().SetInt("Shadows", 1);
    OpenMenu();
    EXPECT_EQ(Lit("Control", 4), "0010");
    EXPECT_EQ(Screen().controlScheme, 2) << "on-screen joystick";
    EXPECT_EQ(Lit("Sound", 2), "01");
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_FALSE(Shown("MenuSound"));
    EXPECT_EQ(Lit("Music", 2), "01");
    EXPECT_FALSE(Shown("MenuMusic"));
    EXPECT_EQ(Lit("Shadow", 2), "01");
    EXPECT_FALSE(Screen().shadows);
    EXPECT_TRUE(Logged("Music :1"));
    EXPECT_TRUE(Logged("Sound :1"));
    EXPECT_EQ(Settings().controlsValue, 2) << "remembered for cancel";
}

TEST_F(GameSettingsManagerTest, EachControlChoiceSetsItsSchemeLightsItsMarkerAndIsSaved) {
    OpenMenu();
    ASSERT_FALSE(MusicPlaying());
    // Zero comes last because the menu already starts with scheme 0; tried first, it would pass
    // even if the call did nothing.
    for (const int scheme : {3, 1, 2, 0}) {
        Settings().SetControls(scheme);
        EXPECT_EQ(Screen().controlScheme, scheme);
        // The -1 is the fallback for a missing key, so an unsaved choice cannot pass for a saved
        // 0.
        EXPECT_EQ(Store().GetInt("Controls", -1), scheme);
        std::string expected = "0000";
        expected[static_cast<std::size_t>(scheme)] = '1';
        EXPECT_EQ(Lit("Control", 4), expected) << scheme;
    }
    EXPECT_TRUE(MusicPlaying()) << "a control choice plays the menu music";
}

TEST_F(GameSettingsManagerTest, AnUnknownControlChoiceIsSavedButChangesNoScheme) {
    OpenMenu();
    Settings().SetControls(3);
    // 7 has neither marker nor scheme: it is stored and the marker of 3 goes dark, but scheme 3
    // stays in force. Running CheckSettings with 7 in the store gives the same result.
    Settings().SetControls(7);
    EXPECT_EQ(Store().GetInt("Controls", -1), 7);
    EXPECT_EQ(Screen().controlScheme, 3);
    EXPECT_EQ(Lit("Control", 4), "0000");
    Settings().CheckSettings();
    EXPECT_EQ(Screen().controlScheme, 3);
    EXPECT_EQ(Lit("Control", 4), "0000");
}

TEST_F(GameSettingsManagerTest, SoundOffSilencesEverythingAndSoundOnRestoresFullVolume) {
    OpenMenu();
    Settings().SetSound(1);
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(Lit("Sound", 2), "01");
    EXPECT_EQ(Store().GetInt("Sound", -1), 1);
    Settings().SetSound(0);
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_EQ(Lit("Sound", 2), "10");
    EXPECT_EQ(Store().GetInt("Sound", -1), 0);
}

TEST_F(GameSettingsManagerTest, MusicOnAndOffShowAndHideTheMusicObject) {
    OpenMenu();
    Settings().SetMusic(1);
    EXPECT_FALSE(Shown("MenuMusic"));
    EXPECT_EQ(Lit("Music", 2), "01");
    EXPECT_EQ(Store().GetInt("Music", -1), 1);
    Settings().SetMusic(0);
    EXPECT_TRUE(Shown("MenuMusic"));
    EXPECT_EQ(Lit("Music", 2), "10");
}

TEST_F(GameSettingsManagerTest, AnOutOfRangeMusicChoiceIsSavedAndLeavesEveryMarkerDark) {
    OpenMenu();
    Settings().SetMusic(2);
    EXPECT_EQ(Store().GetInt("Music", -1), 2);
    EXPECT_EQ(Lit("Music", 2), "00");
    EXPECT_TRUE(Shown("MenuMusic")) << "nothing more changes";
    Settings().CheckSettings();
    EXPECT_EQ(Lit("Music", 2), "00");
    EXPECT_TRUE(Shown("MenuMusic"));
}

TEST_F(GameSettingsManagerTest, ShadowsTurnedOffAreOffAtOnceAndStillOffAtTheNextStart) {
    OpenMenu();
    ASSERT_TRUE(Screen().shadows);
    Settings().EnableOrDisableShadows(1);
    EXPECT_FALSE(Screen().shadows);
    EXPECT_EQ(Lit("Shadow", 2), "01");
    EXPECT_EQ(Store().GetInt("Shadows", -1), 1);

    // With the live flag put back to true, the false seen after reopening must come from the
    // stored 1 and not from the earlier call.
    Screen().shadows = true;
    OpenMenu();
    EXPECT_FALSE(Screen().shadows);
    EXPECT_EQ(Lit("Shadow", 2), "01");

    Settings().EnableOrDisableShadows(0);
    EXPECT_TRUE(Screen().shadows);
    EXPECT_EQ(Lit("Shadow", 2), "10");
}

TEST_F(GameSettingsManagerTest, CancelWritesBackTheRememberedValuesAndLeavesThePanelAsItIs) {
    Store().SetInt("Controls", 1);
    // The remembered graphics, sound and music values come from the scene here, while the controls
    // value is taken from the store, which is why 1 is saved first. The setters below then move
    // the stored choices away from these values, so that cancelling has something to write back.
    OpenMenu({{"gfxValue", 2}, {"soundsValue", 1}, {"musicValue", 1}});
    Settings().SetControls(3);
    Settings().SetSound(0);
    Settings().SetMusic(0);
    // SetControls has already started the music, so it is stopped here to make the next check
    // depend on the cancel alone.
    At("/Menu/MenuMusic").Get<SoundSource>()->Stop();
    Settings().CancelSettings();
    EXPECT_TRUE(MusicPlaying()) << "cancelling plays the menu music";
    EXPECT_EQ(Store().GetInt("Graphics", -1), 2);
    EXPECT_EQ(Store().GetInt("Controls", -1), 1) << "the value saved when the menu was created";
    EXPECT_EQ(Store().GetInt("Sound", -1), 1);
    EXPECT_EQ(Store().GetInt("Music", -1), 1);
    EXPECT_EQ(Lit("Control", 4), "0001");
    EXPECT_EQ(Lit("Music", 2), "10");
    EXPECT_EQ(Screen().controlScheme, 3) << "applied choices stay until the next check";
    EXPECT_EQ(Volume(), 1.0f);
}

TEST_F(GameSettingsManagerTest, TheCoverFadesInThenSwitchesToTheShowroomAndBackBehindIt) {
    OpenMenu();
    Settings().EnableLoadingScreen("DeActivateLoadingScreen");
    EXPECT_TRUE(Shown("Cover"));
    // The switch comes 1.1 s after the request. At 1.0 s the fade is complete but the panels are
    // untouched, and 0.12 s more makes 1.12 s, just past the switch. The fade out repeats the
    // pattern, so the cover goes between 2.12 s and 2.24 s.
    Run(1.0f);
    EXPECT_NEAR(CoverOpacity(), 1.0f, 1e-4f);
    EXPECT_TRUE(Shown("MainPanel")) << "nothing switches before 1.1 s";
    Run(0.12f);
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("Modes"));
    EXPECT_TRUE(Shown("Showroom"));
    EXPECT_TRUE(Shown("Cover")) << "the cover fades out first";
    Run(1.0f);
    EXPECT_NEAR(CoverOpacity(), 0.0f, 1e-4f);
    Run(0.12f);
    EXPECT_FALSE(Shown("Cover"));

    Settings().EnableLoadingScreen("DeActivateMonsterSelection");
    Run(1.12f);
    EXPECT_FALSE(Shown("Showroom"));
    EXPECT_TRUE(Shown("Modes"));
    Run(1.12f);
    EXPECT_FALSE(Shown("Cover"));
}

TEST_F(GameSettingsManagerTest, ASwitchAskedForWhileTheCoverFadesOutKeepsItUpUntilItIsDone) {
    OpenMenu();
    Settings().EnableLoadingScreen("DeActivateLoadingScreen");
    // This lies after the first switch at 1.1 s but before its cover is hidden near 2.2 s, so the
    // second request arrives during the fade out.
    Run(1.5f);
    ASSERT_TRUE(Shown("Showroom"));
    Settings().EnableLoadingScreen("DeActivateMonsterSelection");
    // Now 2.4 s after the first request, when its hiding would have taken place, but only 0.9 s
    // after the second, whose switch is due at 1.1 s. Another 0.3 s makes 1.2 s and the modes are
    // back; 1.2 s more makes 2.4 s, by which the second cover has gone.
    Run(0.9f);
    EXPECT_TRUE(Shown("Cover")) << "the first switch's hiding must not lift the second cover";
    EXPECT_TRUE(Shown("Showroom"));
    Run(0.3f);
    EXPECT_TRUE(Shown("Modes"));
    EXPECT_FALSE(Shown("Showroom"));
    Run(1.2f);
    EXPECT_FALSE(Shown("Cover"));
}

TEST_F(GameSettingsManagerTest, AnUnknownStepBehindTheCoverIsLoggedAndLeavesTheMenuUncovered) {
    OpenMenu();
    Settings().EnableLoadingScreen("DeActivateEverything");
    EXPECT_TRUE(Logged("\"DeActivateEverything\"")) << "the unknown name is told";
    // Longer than the 2.2 s or so of a whole covered switch, so the cover has had its full time to
    // lift.
    Run(2.5f);
    EXPECT_FALSE(Shown("Cover")) << "a cover with nothing to lift it would hide the menu for good";
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("Showroom"));
}

TEST_F(GameSettingsManagerTest, TheStepIsNamedByTheCallerAsBindingsAndOtherMenusPassIt) {
    OpenMenu();
    // Goes through the lookup by name instead of the method itself. The showroom seen after 1.12
    // s, just past the switch at 1.1 s, proves that the text argument arrived.
    ASSERT_TRUE(Settings().Call("EnableLoadingScreen", std::string("DeActivateLoadingScreen")));
    Run(1.12f);
    EXPECT_TRUE(Shown("Showroom"));
}

}  // namespace
}  // namespace wf::test
