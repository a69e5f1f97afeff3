/*
 * Drives the mixer directly, with no audio device: a test starts voices on synthetic clips, pulls
 * frames through Mix, and compares the interleaved stereo output with values worked out from the
 * clip. Voice state moves on only when frames are mixed, so tests that never call Mix see voices
 * exactly as Play left them. Further groups cover level fades, which voice gives way when the
 * mixer is full, rejected input, and steering voices from one thread while another mixes.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

namespace wf {
namespace {

constexpr float kTolerance = 1e-5f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A straight line 0, 0.009, 0.018, ...: linear interpolation reproduces it exactly, so any
// playback position has a known value.
SoundClipData Ramp(int samples = 100) {
    // The highest sample is 0.009 * 99 = 0.891, a level the tests expect to come through a
    // full-volume voice unbent. The clip is marked as not looping, yet tests loop it: the argument
    // given to Play decides.
    SoundClipData clip{"ramp", {}, false};
    for (int i = 0; i < samples; ++i) clip.samples.push_back(0.009f * static_cast<float>(i));
    return clip;
}

// At a constant level, a change in the output can come only from a change in volume, which is what
// the fade tests measure.
SoundClipData Steady(float level, int samples = 64) {
    return SoundClipData{"steady", std::vector<float>(static_cast<std::size_t>(samples), level),
                         true};
}

// Mixes in awkward chunk sizes so that voice state must carry across calls.
std::vector<float> MixFrames(AudioMixer& mixer, int frames, int chunk = 7) {
    // The fill value of -2 lies outside the output range, so a frame that Mix failed to write
    // would stand out.
    std::vector<float> out(2 * static_cast<std::size_t>(frames), -2.0f);
    for (int done = 0; done < frames; done += chunk) {
        // The last chunk is cut to what is left: 150 frames in sevens make 21 full chunks and one
        // of 3. The offset is doubled because a frame holds two floats.
        mixer.Mix(out.data() + 2 * static_cast<std::size_t>(done), std::min(chunk, frames - done));
    }
    return out;
}

float Left(const std::vector<float>& out, int frame) {
    // Samples are interleaved, so frame 3 has its left value at index 6 and its right one at 7.
    return out[2 * static_cast<std::size_t>(frame)];
}
float Right(const std::vector<float>& out, int frame) {
    return out[2 * static_cast<std::size_t>(frame) + 1];
}

TEST(AudioMixer, OneShotPlaysItsSamplesOnBothChannelsThenFreesItsVoice) {
    const SoundClipData clip = Ramp();
    AudioMixer mixer;
    const int id = mixer.Play(&clip, 1.0f, false);
    ASSERT_NE(id, AudioMixer::kNoVoice);
    EXPECT_TRUE(mixer.IsPlaying(id));
    const std::vector<float> out = MixFrames(mixer, 150);
    for (int f = 0; f < 150; ++f) {
        // Frames 100 to 149 lie past the clip's end and must be written as zeros, not left as they
        // were.
        const float expected = f < 100 ? clip.samples[static_cast<std::size_t>(f)] : 0.0f;
        ASSERT_NEAR(Left(out, f), expected, kTolerance) << "left, frame " << f;
        ASSERT_NEAR(Right(out, f), expected, kTolerance) << "right, frame " << f;
    }
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixer, LoopWrapsAroundAndKeepsPlaying) {
    const SoundClipData clip = Ramp();
    AudioMixer mixer;
    const int id = mixer.Play(&clip, 1.0f, true);
    const std::vector<float> out = MixFrames(mixer, 250);
    // Two and a half passes: frame 137, for example, must repeat sample 37.
    for (int f = 0; f < 250; ++f) ASSERT_NEAR(Left(out, f), clip.samples[f % 100], kTolerance) << f;
    EXPECT_TRUE(mixer.IsPlaying(id));

    // Halfway between the last and first samples, a loop blends towards the start, not silence.
    AudioMixer slow;
    // At half speed, frame 199 reads position 99.5, between the last sample and the first.
    slow.Play(&clip, 1.0f, true, 0.5f);
    const std::vector<float> half = MixFrames(slow, 200);
    EXPECT_NEAR(Left(half, 199), (clip.samples[99] + clip.samples[0]) / 2.0f, kTolerance);
}

// One row of the rate table. The effective rate is the requested one held within kMinRate and
// kMaxRate, and framesToEnd is 100 divided by it, rounded up: at rate 3, frame 33 would read
// position 99, so 34 frames are needed.
struct RateCase {
    float rate;
    float effective;
    int framesToEnd;  ///< frames after which the 100-sample one-shot has ended
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "rate " << c.rate;
}

class MixerRate : public ::testing::TestWithParam<RateCase> {};

// Stops one frame short of the end, checks that the voice is still alive, then mixes a single
// frame to finish it. This pins the end to an exact frame instead of a range.
TEST_P(MixerRate, ResamplesAndEndsSoonerOrLater) {
    const RateCase& c = GetParam();
    const SoundClipData clip = Ramp();
    AudioMixer mixer;
    const int id = mixer.Play(&clip, 1.0f, false, c.rate);
    const std::vector<float> out = MixFrames(mixer, c.framesToEnd - 1);
    for (int f = 0; f < c.framesToEnd - 1; ++f) {
        // Each output frame moves the position on by the effective rate, and the ramp makes the
        // expected value 0.009 times that position even between samples.
        const float position = static_cast<float>(f) * c.effective;
        if (position > 99.0f) break;  // past the last sample it blends into silence
        ASSERT_NEAR(Left(out, f), 0.009f * position, kTolerance) << "frame " << f;
    }
    EXPECT_TRUE(mixer.IsPlaying(id));
    MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

// Zero and negative rates fall to kMinRate; they neither hold the voice still nor play it
// backwards. The counts 13 and 800 follow from the two limits, so a change to either limit means
// working them out again.
INSTANTIATE_TEST_SUITE_P(AudioMixer, MixerRate,
                         ::testing::Values(RateCase{1.0f, 1.0f, 100}, RateCase{2.0f, 2.0f, 50},
                                           RateCase{0.5f, 0.5f, 200}, RateCase{3.0f, 3.0f, 34},
                                           RateCase{100.0f, AudioMixer::kMaxRate, 13},
                                           RateCase{0.0f, AudioMixer::kMinRate, 800},
                                           RateCase{-2.0f, AudioMixer::kMinRate, 800}));

TEST(AudioMixer, SetRateTakesEffectFromTheNextFrame) {
    const SoundClipData clip = Ramp();
    AudioMixer mixer;
    const int id = mixer.Play(&clip, 1.0f, true);
    MixFrames(mixer, 10);
    // The rate sets how far the position moves after a frame, not the position itself. Ten frames
    // have been read, so the next is still sample 10, followed by 12 and 14.
    mixer.SetRate(id, 2.0f);
    const std::vector<float> out = MixFrames(mixer, 3);
    EXPECT_NEAR(Left(out, 0), clip.samples[10], kTolerance);
    EXPECT_NEAR(Left(out, 1), clip.samples[12], kTolerance);
    EXPECT_NEAR(Left(out, 2), clip.samples[14], kTolerance);
}

// The factor is the product of both volumes after each is limited to 0 to 1: volume 2 with master
// 1 gives 1, and volume 0.5 with master 0.5 gives 0.25.
struct LevelCase {
    float volume;
    float master;
    float factor;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "volume " << c.volume << ", master " << c.master;
}

class MixerLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MixerLevel, VoiceAndMasterVolumeScaleTheOutput) {
    const LevelCase& c = GetParam();
    const SoundClipData clip = Ramp();
    AudioMixer mixer;
    mixer.SetMasterVolume(c.master);
    // The master's fade runs on mixed frames even with no voice playing. Without this wait the
    // first frames of the clip would be scaled by a level still on its way.
    MixFrames(mixer, AudioMixer::kRampFrames);  // the master fades to its new level first
    // A new voice starts at its given volume with no fade in, so the factor must hold from the
    // first frame.
    mixer.Play(&clip, c.volume, true);
    const std::vector<float> out = MixFrames(mixer, 300);
    for (int f = 0; f < 300; ++f) {
        ASSERT_NEAR(Left(out, f), clip.samples[f % 100] * c.factor, kTolerance) << f;
        ASSERT_NEAR(Right(out, f), clip.samples[f % 100] * c.factor, kTolerance) << f;
    }
    // The getter returns the limited value, not the one passed in.
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), std::clamp(c.master, 0.0f, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(
    AudioMixer, MixerLevel,
    ::testing::Values(LevelCase{1.0f, 1.0f, 1.0f}, LevelCase{0.5f, 1.0f, 0.5f},
                      LevelCase{1.0f, 0.25f, 0.25f}, LevelCase{0.5f, 0.5f, 0.25f},
                      LevelCase{1.0f, 0.0f, 0.0f}, LevelCase{0.0f, 1.0f, 0.0f},
                      LevelCase{2.0f, 1.0f, 1.0f}, LevelCase{-1.0f, 1.0f, 0.0f},
                      LevelCase{1.0f, 3.0f, 1.0f}, LevelCase{1.0f, -0.5f, 0.0f}));

// One way of changing a level: the voice starts at volume "from", "change" is applied while it
// plays, and the output must settle at "to" times the clip's level.
struct FadeCase {
    const char* name;
    std::function<void(AudioMixer&, int id)> change;
    float from;
    float to;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerFade : public ::testing::TestWithParam<FadeCase> {};

// Jumping straight to a new level would put a step in the waveform, which is heard as a click.
TEST_P(MixerFade, LevelChangesGlideOverTheRampAndThenHold) {
    const FadeCase& c = GetParam();
    const SoundClipData clip = Steady(0.8f);
    AudioMixer mixer;
    const int id = mixer.Play(&clip, c.from, true);
    MixFrames(mixer, 10);
    c.change(mixer, id);
    const std::vector<float> out = MixFrames(mixer, 2 * AudioMixer::kRampFrames);
    // The largest move allowed between two frames, which is a full swing of 0.8 spread evenly over
    // the ramp. A smaller change, such as 0.25 to 1, moves 0.6 in all and stays below it.
    const float step = 0.8f / AudioMixer::kRampFrames + kTolerance;
    // Starting from the level before the change puts the very first frame under the step limit
    // too.
    float previous = 0.8f * c.from;
    for (int f = 0; f < 2 * AudioMixer::kRampFrames; ++f) {
        ASSERT_LE(std::abs(Left(out, f) - previous), step) << "frame " << f;
        previous = Left(out, f);
    }
    EXPECT_NE(Left(out, 0), 0.8f * c.to) << "the change must not land at once";
    // The ramp must be complete by this frame, and the last frame shows that the level then stays
    // put. For Stop, that level is the silence left after the voice has gone.
    EXPECT_NEAR(Left(out, AudioMixer::kRampFrames), 0.8f * c.to, kTolerance);
    EXPECT_NEAR(Left(out, 2 * AudioMixer::kRampFrames - 1), 0.8f * c.to, kTolerance);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AudioMixer, MixerFade,
    ::testing::Values(
        FadeCase{"VolumeDown", [](AudioMixer& m, int id) { m.SetVolume(id, 0.0f); }, 1.0f, 0.0f},
        FadeCase{"VolumeUp", [](AudioMixer& m, int id) { m.SetVolume(id, 1.0f); }, 0.25f, 1.0f},
        FadeCase{"MasterDown", [](AudioMixer& m, int) { m.SetMasterVolume(0.0f); }, 1.0f, 0.0f},
        FadeCase{"Stop", [](AudioMixer& m, int id) { m.Stop(id); }, 1.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AudioMixer, StoppedVoiceIsNotPlayingAtOnceAndFreedAfterItsFade) {
    const SoundClipData clip = Steady(0.5f);
    AudioMixer mixer;
    const int id = mixer.Play(&clip, 1.0f, true);
    MixFrames(mixer, 10);
    mixer.Stop(id);
    // IsPlaying and VoiceCount part ways here: a stopping voice no longer counts as playing but
    // keeps its slot until its fade has run.
    EXPECT_FALSE(mixer.IsPlaying(id));
    mixer.SetVolume(id, 1.0f);  // must not bring a stopping voice back
    EXPECT_EQ(mixer.VoiceCount(), 1) << "still fading out";
    MixFrames(mixer, AudioMixer::kRampFrames + 1);
    EXPECT_EQ(mixer.VoiceCount(), 0);
    const std::vector<float> after = MixFrames(mixer, 32);
    // Compared exactly, since a freed voice must add nothing at all, not merely something very
    // quiet.
    for (float s : after) ASSERT_EQ(s, 0.0f);
}

TEST(AudioMixer, FullMixerReplacesTheQuietestOneShot) {
    // Nothing is mixed in this test, so none of the one-shots can end and free a slot by itself.
    const SoundClipData clip = Steady(0.01f, 10000);
    AudioMixer mixer;
    std::vector<int> ids;
    ids.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        // Voice 5 is the quietest by far, at 0.05; the others start at 0.5 and rise by 0.01 each.
        ids.push_back(
            mixer.Play(&clip, i == 5 ? 0.05f : 0.5f + 0.01f * static_cast<float>(i), false));
    }
    // At 0.3 the newcomer is quieter than every voice but number 5, so exactly one voice is a
    // fitting choice.
    const int newcomer = mixer.Play(&clip, 0.3f, false);
    ASSERT_NE(newcomer, AudioMixer::kNoVoice);
    EXPECT_TRUE(mixer.IsPlaying(newcomer));
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        EXPECT_EQ(mixer.IsPlaying(ids[i]), i != 5) << i;
}

TEST(AudioMixer, FullMixerOfEquallyLoudOneShotsReplacesTheOldest) {
    const SoundClipData clip = Steady(0.01f, 10000);
    AudioMixer mixer;
    std::vector<int> ids;
    ids.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ids.push_back(mixer.Play(&clip, 0.5f, false));
    // Equal volumes leave age to decide. The first call takes slot holder 0; the second must take
    // holder 1, because the voice just added is the youngest.
    mixer.Play(&clip, 0.5f, false);
    mixer.Play(&clip, 0.5f, false);
    EXPECT_FALSE(mixer.IsPlaying(ids[0]));
    EXPECT_FALSE(mixer.IsPlaying(ids[1]));
    for (int i = 2; i < AudioMixer::kMaxVoices; ++i) EXPECT_TRUE(mixer.IsPlaying(ids[i])) << i;
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
}

TEST(AudioMixer, FullMixerTakesAFadingVoiceFirst) {
    const SoundClipData clip = Steady(0.01f, 10000);
    AudioMixer mixer;
    std::vector<int> ids;
    ids.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        ids.push_back(mixer.Play(&clip, 0.1f, i % 2 == 0));
    // Even indexes are loops and odd ones are one-shots. Without the Stop, a one-shot would have
    // to go, so losing voice 10 shows that a fading voice is preferred even if it was a loop.
    mixer.Stop(ids[10]);  // a loop, fading out but still holding its slot
    mixer.Play(&clip, 0.5f, false);
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        EXPECT_EQ(mixer.IsPlaying(ids[i]), i != 10) << i;
}

TEST(AudioMixer, LoopsAreNeverReplaced) {
    const SoundClipData clip = Steady(0.01f, 10000);
    AudioMixer mixer;
    std::vector<int> loops;
    loops.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices - 1; ++i)
        loops.push_back(mixer.Play(&clip, 0.01f, true));
    // The loops play at 0.01 and this one-shot at full volume, so choosing by loudness alone would
    // drop a loop.
    const int loudOneShot = mixer.Play(&clip, 1.0f, false);
    mixer.Play(&clip, 0.5f, false);
    EXPECT_FALSE(mixer.IsPlaying(loudOneShot)) << "the only one-shot goes, however loud";

    AudioMixer allLoops;
    std::vector<int> held;
    held.reserve(AudioMixer::kMaxVoices);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        held.push_back(allLoops.Play(&clip, 0.5f, true));
    test::LogCapture log;
    // With nothing replaceable, Play refuses the newcomer, writes one line and leaves the loops
    // untouched. Callers must therefore expect kNoVoice even for a good clip.
    EXPECT_EQ(allLoops.Play(&clip, 1.0f, false), AudioMixer::kNoVoice);
    EXPECT_EQ(log.Lines().size(), 1u);
    for (int id : held) EXPECT_TRUE(allLoops.IsPlaying(id));
    for (int id : loops) EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST(AudioMixer, RefusesBadPlayRequestsWithALogLine) {
    const SoundClipData clip = Ramp();
    const SoundClipData empty{"empty", {}, false};
    const float inf = std::numeric_limits<float>::infinity();
    AudioMixer mixer;
    test::LogCapture log;
    EXPECT_EQ(mixer.Play(nullptr, 1.0f, false), AudioMixer::kNoVoice);
    EXPECT_EQ(mixer.Play(&empty, 1.0f, false), AudioMixer::kNoVoice);
    EXPECT_EQ(mixer.Play(&clip, kNaN, false), AudioMixer::kNoVoice);
    // An infinite rate is refused outright, while a finite one beyond the limits, such as 100, is
    // merely limited.
    EXPECT_EQ(mixer.Play(&clip, 1.0f, false, inf), AudioMixer::kNoVoice);
    EXPECT_EQ(log.Lines().size(), 4u);
    // Lines come in call order, so index 1 belongs to the empty clip.
    EXPECT_NE(log.Lines()[1].find("empty"), std::string::npos) << "names the clip";
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixer, IgnoresNonFiniteSettingsAndKeepsTheOldOnes) {
    const SoundClipData clip = Ramp();
    AudioMixer mixer;
    mixer.SetMasterVolume(0.5f);
    const int id = mixer.Play(&clip, 1.0f, true);
    // Mixing past the ramp lets any fade finish, so the checks below compare against a steady 0.5.
    MixFrames(mixer, AudioMixer::kRampFrames + 10);
    test::LogCapture log;
    mixer.SetVolume(id, kNaN);
    mixer.SetRate(id, kNaN);
    mixer.SetMasterVolume(kNaN);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.5f);
    const std::vector<float> out = MixFrames(mixer, 100);
    // At rate 1 the loop has moved on one sample per mixed frame, and this is where it stands. A
    // rate disturbed by the rejected NaN would put later frames out of line.
    const int start = (AudioMixer::kRampFrames + 10) % 100;
    for (int f = 0; f < 100; ++f) {
        ASSERT_NEAR(Left(out, f), 0.5f * clip.samples[(start + f) % 100], kTolerance) << f;
    }
}

TEST(AudioMixer, UnknownIdsAndEmptyBuffersAreHarmless) {
    AudioMixer mixer;
    test::LogCapture log;
    // An id may outlive its voice, so callers can steer or stop one without asking first whether
    // it still plays.
    for (int id : {AudioMixer::kNoVoice, 12345, -1}) {
        mixer.Stop(id);
        mixer.SetVolume(id, 0.5f);
        mixer.SetRate(id, 2.0f);
        EXPECT_FALSE(mixer.IsPlaying(id));
    }
    EXPECT_TRUE(log.Lines().empty()) << "ending an ended voice is routine, not an error";
    // The value 3 is one the mixer would not produce, so any write for a zero or negative frame
    // count would show.
    std::vector<float> untouched(8, 3.0f);
    mixer.Mix(nullptr, 64);
    mixer.Mix(untouched.data(), 0);
    mixer.Mix(untouched.data(), -4);
    EXPECT_EQ(untouched, std::vector<float>(8, 3.0f));
}

TEST(AudioMixer, LoudMixesBendInsideUnityInsteadOfWrapping) {
    const SoundClipData clip = Steady(0.9f);
    AudioMixer few;
    AudioMixer many;
    for (int i = 0; i < 2; ++i) few.Play(&clip, 1.0f, true);
    // The raw sums are 1.8 for two voices and 18 for twenty. Both must come out below 1, and the
    // larger sum must still come out louder, so a plain cut at a fixed ceiling would fail.
    for (int i = 0; i < 20; ++i) many.Play(&clip, 1.0f, true);
    const float twoVoices = Left(MixFrames(few, 1), 0);
    const float twentyVoices = Left(MixFrames(many, 1), 0);
    EXPECT_GT(twoVoices, 0.9f);
    EXPECT_LT(twoVoices, 1.0f);
    EXPECT_GT(twentyVoices, twoVoices);
    EXPECT_LT(twentyVoices, 1.0f);
}

// The device thread mixes while the game thread steers voices; the shared state must hold up.
TEST(AudioMixer, MixingOnAnotherThreadWhileVoicesChange) {
    const SoundClipData clip = Steady(0.7f, 500);
    AudioMixer mixer;
    std::atomic<bool> done{false};
    // Set on the device thread and read here, hence atomic; the final check comes after the join.
    std::atomic<bool> sane{true};
    std::thread device([&] {
        std::vector<float> out(512);  // 256 stereo frames
        while (!done) {
            mixer.Mix(out.data(), 256);
            for (float s : out) {
                if (!std::isfinite(s) || std::abs(s) > 1.0f) sane = false;
            }
        }
    });
    test::LogCapture log;
    std::vector<int> ids;
    bool withinLimit = true;
    for (int i = 0; i < 3000; ++i) {
        ids.push_back(
            mixer.Play(&clip, 0.5f, i % 3 == 0, 1.0f + 0.001f * static_cast<float>(i % 50)));
        // From i = 33 on, the voice at i / 2 has already been stopped, so these calls also
        // exercise ids that are fading or gone while the other thread mixes.
        mixer.SetVolume(ids[static_cast<std::size_t>(i / 2)], 0.2f);
        mixer.SetRate(ids[static_cast<std::size_t>(i / 3)], 1.5f);
        // Every voice is stopped a little later, so loops never fill the mixer.
        if (i >= 16) mixer.Stop(ids[static_cast<std::size_t>(i - 16)]);
        mixer.SetMasterVolume(static_cast<float>(i % 10) / 10.0f);
        withinLimit = withinLimit && mixer.VoiceCount() <= AudioMixer::kMaxVoices;
    }
    // This must come before the join, since the device loop ends only when it sees the flag.
    done = true;
    device.join();
    EXPECT_TRUE(withinLimit);
    EXPECT_TRUE(log.Lines().empty()) << "every Play found a slot: " << log.Lines().front();
    EXPECT_TRUE(sane);
}

}  // namespace
}  // namespace wf
