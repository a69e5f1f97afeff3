/*
 * Runs sound sources inside the engine with a silent output attached, so voices can be counted in
 * a real mixer while engine time drives them. The fixture opens a scene whose looping music starts
 * as soon as it is shown, so the tests begin with one voice already playing. A last test leaves
 * the output out.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/GameAudio.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

class SoundSourceTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The output must be attached before the scene opens, or the music that starts on show
        // would have no mixer to play in.
        Service<GameAudio>().SetOutput(&audio_);
        Open({{"objects",
               {{{"name", "Music"},
                 {"components",
                  {{{"type", "SoundSource"},
                    {"clip", "music"},
                    {"loop", true},
                    {"playOnShow", true}}}}}}}});
    }
    void TearDown() override {
        // The service holds a plain pointer to a member of this fixture, so it is cleared before
        // the engine is torn down and the member goes away.
        Service<GameAudio>().SetOutput(nullptr);
        EngineFixture::TearDown();
    }
    SilentAudioOutput audio_;
};

TEST_F(SoundSourceTest, LoopPlaysWhileShownAndStopsWhenHidden) {
    auto& source = *At("/Music").Get<SoundSource>();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 1u);
    // Longer than the music clip, which ClipSynthTest holds to 16 s at most, so the loop has to
    // wrap.
    Run(20.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a loop keeps going";
    At("/Music").SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SoundSourceTest, OneShotEndsAndTheGlobalVolumeReachesTheMixer) {
    auto& source = *At("/Music").Get<SoundSource>();
    source.PlayOneShot("click");
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 2u);
    Run(2.0f);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 1u) << "the click ended";
    Service<GameAudio>().SetVolume(0.0f);
    EXPECT_EQ(audio_.Mixer().MasterVolume(), 0.0f);
    source.PlayOneShot("no-such-clip");
    // The music on show, the click and the unknown clip make three: a request counts even if
    // nothing comes of it.
    EXPECT_EQ(source.PlayCount(), 3);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 1u) << "an unknown clip plays nothing";
}

// Sound plays on real time, as a device plays it: the game stopped does not hold a click.
TEST_F(SoundSourceTest, OneShotEndsOnRealTimeWhileTheGameIsStopped) {
    engine_->Clock().SetTimeScale(0.0f);
    At("/Music").Get<SoundSource>()->PlayOneShot("click");
    ASSERT_EQ(audio_.Mixer().VoiceCount(), 2u);
    Run(2.0f);
    EXPECT_EQ(audio_.Mixer().VoiceCount(), 1u);
}

// Headless: the engine has no sound output at all.
using SoundSourceHeadless = EngineFixture;

TEST_F(SoundSourceHeadless, WithoutAudioOutputSourcesOnlyCount) {
    Open({{"objects", {{{"name", "Crash"}, {"components", {{{"type", "SoundSource"}}}}}}}});
    SoundSource& source = *At("/Crash").Get<SoundSource>();
    source.PlayOneShot("crash");
    EXPECT_EQ(source.PlayCount(), 1);
    EXPECT_EQ(source.LastClip(), "crash");
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace wf::test
