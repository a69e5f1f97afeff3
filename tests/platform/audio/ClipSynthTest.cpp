/*
 * Looks up each known clip by name and checks its samples for length, loudness, clean edges and
 * repeatability. A table in this test drives those checks and also serves as the expected list of
 * names. Find returns a cached clip and logs an unknown name, while Synthesize builds a fresh one
 * and stays quiet, and the two are compared with each other.
 */
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "tests/support/LogCapture.h"

namespace wf {
namespace {

// What one clip must satisfy; the lengths are bounds in seconds, leaving room to tune a sound
// without touching the table.
struct ClipCase {
    const char* name;
    bool loops;
    double minSeconds;
    double maxSeconds;
};

// The list must match ClipSynth::Names() exactly, so a clip added or removed there needs the same
// change here.
const ClipCase kClips[] = {
    {"engine", true, 0.2, 4.0},  {"crash", false, 0.2, 3.0},   {"capture", false, 0.3, 3.0},
    {"pickup", false, 0.1, 1.5}, {"victory", false, 0.8, 5.0}, {"loss", false, 0.8, 5.0},
    {"draw", false, 0.3, 3.0},   {"reward", false, 0.2, 2.0},  {"click", false, 0.005, 0.2},
    {"music", true, 8.0, 16.0},  {"skid", true, 0.2, 4.0},     {"laser", false, 0.1, 0.5},
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(EveryClip, IsAudibleFiniteAndWithinPeak) {
    const ClipCase& c = GetParam();
    const SoundClipData* clip = ClipSynth::Find(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->loops, c.loops);
    // A clip holds one channel, so its sample count over the sample rate is its length.
    const double seconds = static_cast<double>(clip->samples.size()) / kAudioSampleRate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    double energy = 0.0;
    float peak = 0.0f;
    for (float s : clip->samples) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_LE(peak, ClipSynth::kMaxPeak);
    // The root mean square measures loudness over the whole clip, so a single loud spike in near
    // silence does not pass.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.02) << "too quiet";
}

TEST_P(EveryClip, HasNoStepAtItsEdges) {
    const SoundClipData* clip = ClipSynth::Find(GetParam().name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->samples;
    ASSERT_GE(s.size(), 2u);
    if (clip->loops) {
        // Repeating, the last sample is followed by the first: that step must look like any other.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        const float seam = std::abs(s.front() - s.back());
        // Two limits apply: a fixed one, and the largest step inside the clip, so a very smooth
        // clip must also have a very smooth seam.
        EXPECT_LE(seam, 0.05f);
        EXPECT_LE(seam, largestStep);
    } else {
        // A one-shot begins and ends against silence, so an edge far from zero would be heard as a
        // click.
        EXPECT_LE(std::abs(s.front()), 0.01f);
        EXPECT_LE(std::abs(s.back()), 0.01f);
    }
}

TEST_P(EveryClip, IsTheSameOnEveryBuild) {
    const SoundClipData* cached = ClipSynth::Find(GetParam().name);
    ASSERT_NE(cached, nullptr);
    // Compares addresses, not contents: voices are started from a pointer to the clip, so a
    // repeated lookup must lead to the same object.
    EXPECT_EQ(ClipSynth::Find(GetParam().name), cached) << "the cache must hand out one clip";
    const std::optional<SoundClipData> fresh = ClipSynth::Synthesize(GetParam().name);
    ASSERT_TRUE(fresh.has_value());
    // Every sample must match exactly. A noise source that carried its state from one call to the
    // next would fail here.
    EXPECT_TRUE(*fresh == *cached) << "synthesis must not depend on earlier calls or global state";
}

INSTANTIATE_TEST_SUITE_P(ClipSynth, EveryClip, ::testing::ValuesIn(kClips),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClipSynth, NamesListsExactlyTheClipsItMakes) {
    std::set<std::string> expected;
    for (const ClipCase& c : kClips) expected.insert(c.name);
    const std::vector<std::string>& names = ClipSynth::Names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // The set above hides duplicates, so the raw count is compared as well.
    EXPECT_EQ(names.size(), expected.size()) << "no name twice";
}

TEST(ClipSynth, UnknownNameGivesNullptrAndLogsOncePerName) {
    // Fresh names each run, since the once-per-name memory lasts for the whole process.
    static int run = 0;
    // The counter matters when GoogleTest repeats tests in one process: a reused name would
    // already be remembered and log nothing.
    const std::string first = "no-such-clip-" + std::to_string(++run);
    const std::string second = first + "-other";
    test::LogCapture log;
    EXPECT_EQ(ClipSynth::Find(first), nullptr);
    EXPECT_EQ(ClipSynth::Find(first), nullptr);
    EXPECT_EQ(ClipSynth::Find(second), nullptr);
    // Three lookups give two lines, because the second one repeats a name already reported.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find(first), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("engine"), std::string::npos) << "the line lists the known names";
    // These lookups come after the line count so that anything they log cannot disturb it.
    EXPECT_EQ(ClipSynth::Find(""), nullptr);
    EXPECT_EQ(ClipSynth::Find("Engine"), nullptr) << "names are exact";
}

TEST(ClipSynth, SynthesizeOfUnknownNameIsEmptyAndQuiet) {
    test::LogCapture log;
    EXPECT_FALSE(ClipSynth::Synthesize("nothing").has_value());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace wf
