/*
 * Menu music has to play on across scene loads as a single, never restarted track, and these tests
 * check that with small hand-written scenes and with the shipped ones. The fixtures hook a silent
 * output into the audio service, so playing voices can be counted. MenuMusicTest opens a menu
 * scene whose music object moves to the engine's kept objects, then alternates it with an arena
 * scene. ShippedMusicTest loads the real scene list, remembers the tune that the settings manager
 * drives, and looks for it again after later loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menus/GameSettingsManager.h"
#include "menus/MenuMusic.h"
#include "platform/audio/GameAudio.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "platform/store/SavedStore.h"
#include "state/CustomGameManager.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// Whether the music object lists its sound source before or after its MenuMusic.
enum class SoundFirst { No, Yes };

/// A game whose sound goes to a silent output that counts the voices playing.
class AudibleGameFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The service is handed only the address of output_, so the fixture has to unhook it again
        // before that member is destroyed.
        Service<GameAudio>().SetOutput(&output_);
    }
    void TearDown() override {
        // Unhooking comes before the base teardown, while the service can still be reached;
        // GameAudio is then left without a pointer into the dying fixture.
        Service<GameAudio>().SetOutput(nullptr);
        GameFixture::TearDown();
    }

    SilentAudioOutput output_;
};

class MenuMusicTest : public AudibleGameFixture, public ::testing::WithParamInterface<SoundFirst> {
  protected:
    // Builds the menu scene with its two music components in the order the parameter asks for, so
    // both orders must give the same result. Buttons is a bystander: it shows that a later copy of
    // the music removes itself and not its neighbours.
    json Menu() const {
        const json sound = {
            {"type", "SoundSource"}, {"clip", "music"}, {"loop", true}, {"playOnShow", true}};
        const json music = {{"type", "MenuMusic"}};
        const bool soundFirst = GetParam() == SoundFirst::Yes;
        return {{"objects",
                 {{{"name", "MenuMusic"},
                   {"components", soundFirst ? json{sound, music} : json{music, sound}}},
                  {{"name", "Buttons"}}}}};
    }
    static json Arena() { return {{"objects", {{{"name", "Arena"}}}}}; }
    // Looks among the objects kept across loads. A scene lookup does not see them, which is why
    // the tests can tell the kept music from a copy that has the same name.
    SceneObject* Kept() const { return engine_->FindKept("MenuMusic"); }
};

TEST_P(MenuMusicTest, TheMusicPlaysOnThroughOtherScenesAndOnlyOnceHoweverOftenTheMenuReturns) {
    Open(Menu());
    SceneObject* music = Kept();
    ASSERT_NE(music, nullptr) << "the music keeps its own object";
    Run(0.1f);
    // Two rounds, because the second return to the menu meets music that has already outlived one
    // copy. The pointer in music stays in use throughout, so the object itself has to survive each
    // load.
    for (int entry = 0; entry < 2; ++entry) {
        Open(Arena());
        Run(0.1f);
        EXPECT_TRUE(music->Get<SoundSource>()->IsPlaying()) << "it plays on in the arena";
        Open(Menu());
        // Checked before a frame runs: the copy still exists here, yet must not have started
        // although its source has playOnShow set. The Run that follows gives it time to go.
        const SceneObject* copy = GetScene().FindByPath("/MenuMusic");
        ASSERT_NE(copy, nullptr) << "the copy stays, silent";
        EXPECT_FALSE(copy->Get<SoundSource>()->IsPlaying()) << "but makes no sound until then";
        Run(0.1f);
    }
    EXPECT_EQ(Kept(), music) << "still the first music";
    EXPECT_EQ(GetScene().FindByName("MenuMusic"), nullptr) << "each later copy stood down";
    EXPECT_NE(GetScene().FindByPath("/Buttons"), nullptr) << "and nothing else";
    const SoundSource& sound = *music->Get<SoundSource>();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(sound.PlayCount(), 1) << "never restarted";
    EXPECT_EQ(output_.Mixer().VoiceCount(), 1) << "one track sounds, not two";
}

TEST_P(MenuMusicTest, MusicThatGameCodeRemovedIsReplacedByTheNextMenusOwn) {
    Open(Menu());
    SceneObject& first = *Kept();
    // Destroyed through the scene the object itself belongs to, since it is no longer part of the
    // one on show. The reference must not be used after the next frames have run.
    first.GetScene().Destroy(first);
    Open(Arena());
    Run(0.1f);
    EXPECT_EQ(Kept(), nullptr) << "it went for good";
    EXPECT_EQ(output_.Mixer().VoiceCount(), 0);
    Open(Menu());
    // Found before the arena opens, so the later check follows this very object through a load, as
    // the first test does for the original music.
    SceneObject* second = Kept();
    ASSERT_NE(second, nullptr) << "the menu's own music is kept now";
    Open(Arena());
    Run(0.1f);
    EXPECT_TRUE(second->Get<SoundSource>()->IsPlaying());
}

/// The shipped menu, then the shipped arena, through the engine and its scene list.
class ShippedMusicTest : public AudibleGameFixture {
  protected:
    void OpenMenuThenMatch() { OpenMenuThen("GamePlay"); }
    // Opens the main menu, remembers its tune, sets up a match and goes on to the given scene. It
    // returns void because the ASSERT macros leave the function they stand in with a plain return.
    void OpenMenuThen(const char* scene) {
        std::string error;
        ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
        ASSERT_TRUE(engine_->OpenNow("MainMenu", &error)) << error;
        Run(0.5f);
        // The tune the menu's settings drive, whatever its object is called.
        ASSERT_TRUE(GameSettingsManager::instance);
        // Taken while the menu is open, as the later scene may bring a settings manager of its
        // own; the tests compare against this source.
        menuTune_ = GameSettingsManager::instance->musicAudioSource;
        ASSERT_TRUE(menuTune_ && menuTune_->IsPlaying());
        CustomGameManager& setup = CustomGameManager::Instance();
        // The match is set up before the scene opens, so that the arena finds four players and a
        // limit of 100 seconds on loading.
        setup.battleMode = "DeathMatch";
        setup.totalPlayers = 4;
        setup.matchTime = 100.0f;
        ASSERT_TRUE(engine_->OpenNow(scene, &error)) << error;
        Run(0.5f);
    }
    /// Every music source that sounds now, in the scene and among the objects kept across loads.
    std::vector<const SoundSource*> PlayingMusic() {
        std::vector<const SoundSource*> playing;
        // A std::function captured by reference can call itself, which lets the walk go down to
        // children at any depth.
        std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
            const SoundSource* s = o.Get<SoundSource>();
            if (s && s->clip == "music" && s->IsPlaying() && o.ActiveInHierarchy())
                playing.push_back(s);
            for (const SceneObject* child : o.Children()) visit(*child);
        };
        for (const SceneObject* root : GetScene().Roots()) visit(*root);
        // The walk covers only the current scene's roots, so the kept tune is looked at
        // separately. The find keeps it from being counted twice should it also sit in the scene.
        if (const SoundSource* menu = menuTune_.Get();
            menu && menu->IsPlaying() && menu->Owner().ActiveInHierarchy() &&
            std::find(playing.begin(), playing.end(), menu) == playing.end())
            playing.push_back(menu);
        return playing;
    }
    Ref<SoundSource> menuTune_;
};

TEST_F(ShippedMusicTest, TheMenusMusicPlaysOnInTheArenaAloneAndItsDialogsAndSettingsReachIt) {
    OpenMenuThenMatch();
    const auto playing = PlayingMusic();
    ASSERT_EQ(playing.size(), 1u) << "two tunes at once";
    // A reference, so the volume checks below read the live source as the dialog changes it.
    const SoundSource& music = *playing.front();
    EXPECT_EQ(music.PlayCount(), 1) << "the menu's tune, not restarted";
    EXPECT_EQ(&music, menuTune_.Get());

    // The end dialog turns the music that plays down, and up again when it closes.
    SceneObject& dialog = At("/HUD/DMEndDialog");
    dialog.SetActive(true);
    Run(0.1f);
    EXPECT_FLOAT_EQ(music.volume, 0.1f);
    dialog.SetActive(false);
    Run(0.1f);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);

    // The saved music choice, read as the arena opens, silences the same music.
    Service<SavedStore>().SetInt("Music", 1);
    std::string error;
    ASSERT_TRUE(engine_->OpenNow("GamePlay", &error)) << error;
    Run(0.2f);
    EXPECT_TRUE(PlayingMusic().empty());
    ASSERT_TRUE(menuTune_);
    // The choice silences the tune by switching its object off, not by destroying it, so the Ref
    // still holds.
    EXPECT_FALSE(menuTune_->Owner().ActiveSelf());
}

TEST_F(ShippedMusicTest, EveryMenuSceneAfterTheMainMenuPlaysTheOneTuneOn) {
    // The engine is not reset between rounds, so the second and third also return to the main menu
    // with the tune already kept from the round before.
    for (const char* scene : {"vehicleSelection", "LevelSelection", "GameOver"}) {
        OpenMenuThen(scene);
        const auto playing = PlayingMusic();
        ASSERT_EQ(playing.size(), 1u) << scene << ": one tune, the menu's";
        EXPECT_EQ(playing.front(), menuTune_.Get()) << scene;
    }
}

INSTANTIATE_TEST_SUITE_P(ComponentOrder, MenuMusicTest,
                         ::testing::Values(SoundFirst::No, SoundFirst::Yes), [](const auto& param) {
                             // Names the cases by component order, so a failure reads SoundFirst
                             // or MusicFirst instead of a bare index.
                             return param.param == SoundFirst::Yes ? "SoundFirst" : "MusicFirst";
                         });

}  // namespace
}  // namespace wf::test
