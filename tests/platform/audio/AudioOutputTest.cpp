/*
 * Checks the outputs that own a mixer and move it forward: the silent one, stepped by the seconds
 * passed to Update, and the SDL one, whose device thread pulls frames by itself. The SDL tests
 * choose a driver through an environment variable before opening, and all of them must get a
 * usable output, with or without a device. A shared helper holds the silent output and the SDL
 * fallback to the same timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/SilentAudioOutput.h"
#include "platform/audio/sdl/SdlAudioOutput.h"
#include "tests/support/LogCapture.h"

namespace wf {
namespace {

// The length of one frame in seconds, which lets tests state update times as frame counts.
constexpr float kFrame = 1.0f / kAudioSampleRate;

// The samples are a constant 0.1; what the tests use is the length, and that the clip is a
// one-shot.
SoundClipData Silence(int samples) {
    return SoundClipData{"quiet", std::vector<float>(static_cast<std::size_t>(samples), 0.1f),
                         false};
}

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // A null value removes the variable for the test's duration instead of setting it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old text is copied because the pointer from getenv may not survive the setenv below.
        // An empty optional records that the variable did not exist, so the destructor removes it
        // again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // A copy would restore the old value a second time, possibly in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Without a device the game still plays sounds, and its logic may wait for them to end: voices
// move on by the seconds each update hands over.
void ExpectVoicesEndByTheUpdates(AudioOutput& output) {
    const SoundClipData clip = Silence(1000);
    const int id = output.Mixer().Play(&clip, 1.0f, false);
    ASSERT_NE(id, AudioMixer::kNoVoice);
    // The clip lasts 1000 frames: 500 leave it playing and 1100 carry it past the end. The wide
    // margins keep rounding of the seconds from deciding the result.
    output.Update(500 * kFrame);
    EXPECT_TRUE(output.Mixer().IsPlaying(id));
    output.Update(600 * kFrame);
    EXPECT_FALSE(output.Mixer().IsPlaying(id));
}

TEST(SilentAudioOutput, HasNoDeviceButVoicesEndAsOnADevice) {
    SilentAudioOutput output;
    EXPECT_FALSE(output.HasDevice());
    ExpectVoicesEndByTheUpdates(output);
}

TEST(SilentAudioOutput, CarriesFractionsOfAFrameAcrossUpdates) {
    SilentAudioOutput output;
    const SoundClipData clip = Silence(1000);
    const int id = output.Mixer().Play(&clip, 1.0f, false);
    // No single update covers a whole frame, so an output that dropped the remainder each time
    // would never move the voice at all.
    for (int i = 0; i < 1000; ++i) output.Update(0.9f * kFrame);
    EXPECT_TRUE(output.Mixer().IsPlaying(id)) << "900 frames have passed";
    for (int i = 0; i < 200; ++i) output.Update(0.9f * kFrame);
    EXPECT_FALSE(output.Mixer().IsPlaying(id)) << "1080 frames have passed";
}

TEST(SilentAudioOutput, LogsBadUpdatesAndCapsLongOnes) {
    SilentAudioOutput output;
    const SoundClipData twoSeconds = Silence(2 * kAudioSampleRate);
    const int id = output.Mixer().Play(&twoSeconds, 1.0f, false);
    test::LogCapture log;
    output.Update(-1.0f);
    output.Update(std::numeric_limits<float>::quiet_NaN());
    output.Update(std::numeric_limits<float>::infinity());
    // Each rejected update writes one line and leaves the voice where it was.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(output.Mixer().IsPlaying(id));
    // The clip is two seconds long, so the first capped update reaches its middle and the second
    // its end.
    output.Update(100.0f);
    EXPECT_TRUE(output.Mixer().IsPlaying(id)) << "a stall advances at most one second";
    output.Update(100.0f);
    EXPECT_FALSE(output.Mixer().IsPlaying(id));
}

TEST(SdlAudioOutput, UnavailableDriverFallsBackToSilenceWithOneLogLine) {
    // SDL reads this variable when audio starts, so it must be set before Open. Declared first, it
    // is also restored last, after the output has closed.
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
    test::LogCapture log;
    std::unique_ptr<AudioOutput> output = SdlAudioOutput::Open();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->HasDevice());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("silent"), std::string::npos) << log.Lines()[0];
    ExpectVoicesEndByTheUpdates(*output);
}

TEST(SdlAudioOutput, DummyDriverPullsTheMixerFromItsOwnThread) {
    // SDL's dummy driver needs no sound card but still asks for frames, which makes the test fit
    // for machines without audio.
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    for (int round = 0; round < 2; ++round) {  // a second open proves the first shut down cleanly
        // The output lives inside the loop body, so it is closed before the next round opens
        // another.
        std::unique_ptr<AudioOutput> output = SdlAudioOutput::Open();
        ASSERT_NE(output, nullptr);
        ASSERT_TRUE(output->HasDevice());
        const int id = output->Mixer().Play(ClipSynth::Find("click"), 1.0f, false);
        ASSERT_NE(id, AudioMixer::kNoVoice);
        // Nothing here mixes: only the device's callback can end the voice. The wait is a
        // generous bound for a stuck callback, not a measure of speed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output->Mixer().IsPlaying(id) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(output->Mixer().IsPlaying(id)) << "round " << round;
    }
}

TEST(SdlAudioOutput, DefaultDeviceOrNoneGivesAUsableOutput) {
    const ScopedEnv driver("SDL_AUDIODRIVER", nullptr);
    test::LogCapture log;
    // ALSA writes its messages straight to stderr, where the log capture does not see them.
    testing::internal::CaptureStderr();
    std::unique_ptr<AudioOutput> output = SdlAudioOutput::Open();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line either way: the device used, or why none";
    // The sound library's own complaints about a missing card stay out of the player's terminal.
    EXPECT_EQ(stderrText.find("ALSA lib"), std::string::npos) << stderrText;
    // Volume 0 keeps the test inaudible on a machine with a real device.
    EXPECT_NE(output->Mixer().Play(ClipSynth::Find("engine"), 0.0f, true), AudioMixer::kNoVoice);
    output->Update(0.1f);
}

}  // namespace
}  // namespace wf
