#include <gtest/gtest.h>

#include "menus/MenuMusic.h"
#include "platform/audio/GameAudio.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// Whether the music object lists its sound source before or after its MenuMusic.
enum class SoundFirst { No, Yes };

class MenuMusicTest : public GameFixture, public ::testing::WithParamInterface<SoundFirst> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Service<GameAudio>().SetOutput(&output_);
    }
    void TearDown() override {
        Service<GameAudio>().SetOutput(nullptr);
        GameFixture::TearDown();
    }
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
    SceneObject* Kept() const { return engine_->FindKept("MenuMusic"); }

    SilentAudioOutput output_;
};

TEST_P(MenuMusicTest, TheMusicPlaysOnThroughOtherScenesAndOnlyOnceHoweverOftenTheMenuReturns) {
    Open(Menu());
    SceneObject* music = Kept();
    ASSERT_NE(music, nullptr) << "the music keeps its own object";
    Run(0.1f);
    for (int entry = 0; entry < 2; ++entry) {
        Open(Arena());
        Run(0.1f);
        EXPECT_TRUE(music->Get<SoundSource>()->IsPlaying()) << "it plays on in the arena";
        Open(Menu());
        const SceneObject* copy = GetScene().FindByPath("/MenuMusic");
        ASSERT_NE(copy, nullptr) << "the copy goes at the end of the frame";
        EXPECT_FALSE(copy->Get<SoundSource>()->IsPlaying()) << "but makes no sound until then";
        Run(0.1f);
    }
    EXPECT_EQ(Kept(), music) << "still the first music";
    EXPECT_EQ(GetScene().FindByName("MenuMusic"), nullptr) << "each later copy removed itself";
    EXPECT_NE(GetScene().FindByPath("/Buttons"), nullptr) << "and nothing else";
    const SoundSource& sound = *music->Get<SoundSource>();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(sound.PlayCount(), 1) << "never restarted";
    EXPECT_EQ(output_.Mixer().VoiceCount(), 1) << "one track sounds, not two";
}

TEST_P(MenuMusicTest, MusicThatGameCodeRemovedIsReplacedByTheNextMenusOwn) {
    Open(Menu());
    SceneObject& first = *Kept();
    first.GetScene().Destroy(first);
    Open(Arena());
    Run(0.1f);
    EXPECT_EQ(Kept(), nullptr) << "it went for good";
    EXPECT_EQ(output_.Mixer().VoiceCount(), 0);
    Open(Menu());
    SceneObject* second = Kept();
    ASSERT_NE(second, nullptr) << "the menu's own music is kept now";
    Open(Arena());
    Run(0.1f);
    EXPECT_TRUE(second->Get<SoundSource>()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(ComponentOrder, MenuMusicTest,
                         ::testing::Values(SoundFirst::No, SoundFirst::Yes), [](const auto& param) {
                             return param.param == SoundFirst::Yes ? "SoundFirst" : "MusicFirst";
                         });

}  // namespace
}  // namespace wf::test
