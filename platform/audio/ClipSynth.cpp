/*
 * Renders the game's sound clips from arithmetic instead of loading them. A recipe function layers
 * notes into a growing Buffer through AddTone and AddNoise, which add to what is already there, so
 * layers can overlap freely. Looping recipes finish with FoldLoop to close their own seam, while
 * Synthesize fades the edges of one-shots; it then scales either kind to the peak in kRecipes.
 * Find sits on top as a cache that renders a clip on its first request and keeps it from then on.
 * Recipes that use noise build their own Random from a constant, so no clip depends on which
 * others were rendered before.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <mutex>
#include <numbers>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace wf {

namespace {

using Buffer = std::vector<float>;

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kVibratoHz = 5.5;
// Partials above this would fold back as inharmonic whistles.
constexpr double kAliasLimitHz = 0.45 * kRate;

/// How loud a note is over its life, in seconds.
struct Shape {
    double attack = 0.005;  ///< linear rise
    double decay = 0.0;     ///< exponential time constant; 0 sustains
    double release = 0.01;  ///< linear fall at the very end, so no note stops on a step
    // Only the balance between the layers of one clip matters here, since Normalize rescales the
    // finished sum; values above 1 are fine.
    double gain = 1.0;
};

/// One component of a tone: frequency as a multiple of the tone's pitch, and its amplitude.
struct Partial {
    double ratio;
    double amp;
};

// hz must be above 0, because Glide divides by it when an end pitch is set.
struct Tone {
    double hz = 440.0;
    double endHz = 0.0;  ///< exponential glide target over the note; 0 holds the pitch
    std::vector<Partial> partials = {{1.0, 1.0}};
    double vibrato = 0.0;  ///< depth in semitones
    Shape shape;
};

struct Noise {
    double lowpassHz = 20000.0;
    double endLowpassHz = 0.0;  ///< sweep target; 0 holds the cutoff
    double highpassHz = 0.0;    ///< 0 leaves the lows in
    Shape shape;
};

// Twelve semitones double the frequency: 3 gives 440 * 2^0.25, about 523 Hz, and 12 gives 880 Hz.
double NoteHz(double semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

/// Every `step`-th harmonic up to `count`, falling off as 1/k^rolloff (step 2 gives a square-ish
/// tone).
std::vector<Partial> Harmonics(int count, double rolloff, int step = 1) {
    std::vector<Partial> out;
    // count is the highest harmonic number allowed, not how many come out: count 5, rolloff 1 and
    // step 2 give harmonics 1, 3 and 5 at amplitudes 1, 1/3 and 1/5.
    for (int k = 1; k <= count; k += step) {
        out.push_back({static_cast<double>(k), 1.0 / std::pow(k, rolloff)});
    }
    return out;
}

// Multiplies independent factors, so the decay already runs during the attack and goes on through
// the release. With a length of 0.3 and a release of 0.03, the release factor at 0.285 is 0.5. A
// zero time skips its factor, which also avoids dividing by zero.
double Level(const Shape& s, double t, double length) {
    double level = s.gain;
    if (s.attack > 0.0) level *= std::min(1.0, t / s.attack);
    if (s.decay > 0.0) level *= std::exp(-t / s.decay);
    const double left = length - t;
    if (s.release > 0.0 && left < s.release) level *= std::max(0.0, left / s.release);
    return level;
}

/// A pitch or cutoff moving exponentially from `from` to `to` over `length` seconds; `to` of 0
/// holds it.
double Glide(double from, double to, double t, double length) {
    // Equal times give equal ratios, as the ear judges pitch: 1900 to 320 Hz passes about 780 Hz
    // halfway, not 1110. from must be above 0.
    return to > 0.0 ? from * std::pow(to / from, t / length) : from;
}

// Rounds to the nearest frame, since a product that lands just under a whole number would lose one
// if truncated. A negative time would turn into a huge size.
std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Holds indices rather than pointers, which stay correct when a later resize moves the buffer's
// storage.
struct Span {
    std::size_t first;
    std::size_t count;
};

// Notes may ring past everything written so far, so the buffer grows to fit each one.
Span Reserve(Buffer& b, double start, double length) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(length);
    // New samples start at zero because the callers add to them. A buffer that is already long
    // enough is left alone, so a short note can land inside an earlier long one.
    if (b.size() < first + count) b.resize(first + count, 0.0f);
    return {first, count};
}

void AddTone(Buffer& b, double start, double length, const Tone& tone) {
    // The highest pitch the note can reach, counting the upward swing of the vibrato. Partials are
    // kept or dropped for the whole note by this value, so none switches off in the middle of a
    // glide.
    const double top = std::max(tone.hz, tone.endHz) * std::pow(2.0, tone.vibrato / 12.0);
    std::vector<Partial> audible;
    std::copy_if(tone.partials.begin(), tone.partials.end(), std::back_inserter(audible),
                 [top](const Partial& p) { return p.ratio * top < kAliasLimitHz; });
    const Span span = Reserve(b, start, length);
    double phase = 0.0;
    for (std::size_t i = 0; i < span.count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = Glide(tone.hz, tone.endHz, t, length);
        if (tone.vibrato > 0.0) {
            hz *= std::pow(2.0, tone.vibrato / 12.0 * std::sin(kTwoPi * kVibratoHz * t));
        }
        double value = 0.0;
        for (const Partial& p : audible) value += p.amp * std::sin(p.ratio * phase);
        b[span.first + i] += static_cast<float>(value * Level(tone.shape, t, length));
        // The phase is summed step by step because the pitch may change on each sample; computing
        // it as hz times t would bend glides and vibrato to wrong pitches. All partials share this
        // phase and start at a sine's zero.
        phase += kTwoPi * hz / kRate;
    }
}

// The share of the remaining distance a filter covers per sample: 0 for a cutoff of 0, near 1 for
// a very high one, and about 0.63 at kRate / (2 * pi).
double OnePole(double cutoffHz) {
    return 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
}

// rng is the caller's and moves on by one draw per sample, so adding, removing or reordering noise
// calls that share it changes the noise in the later ones.
void AddNoise(Buffer& b, double start, double length, const Noise& noise, Random& rng) {
    const Span span = Reserve(b, start, length);
    const double high = OnePole(noise.highpassHz);
    double low = 0.0;
    double belowHighpass = 0.0;  // stays 0 without a highpass, since its coefficient is 0 then
    for (std::size_t i = 0; i < span.count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The coefficient is worked out anew for each sample because the cutoff may be sweeping.
        low += OnePole(Glide(noise.lowpassHz, noise.endLowpassHz, t, length)) *
               (rng.Range(-1.0f, 1.0f) - low);
        // A second filter follows the lows of the first one's output; subtracting it below leaves
        // the band between the two cutoffs.
        belowHighpass += high * (low - belowHighpass);
        b[span.first + i] +=
            static_cast<float>((low - belowHighpass) * Level(noise.shape, t, length));
    }
}

// Whatever rings past the loop's end is added back onto its start, which is exactly what the
// listener hears when the clip repeats, so the seam is continuous by construction.
void FoldLoop(Buffer& b, std::size_t length) {
    // With a length of 100 and 105 samples, samples 100 to 104 are added to 0 to 4. The remainder
    // also wraps a tail longer than the loop itself. length must not be 0 when there are samples.
    for (std::size_t i = length; i < b.size(); ++i) b[i % length] += b[i];
    b.resize(length, 0.0f);
}

// A one-shot that starts or ends off zero would click however it was voiced.
void FadeEdges(Buffer& b) {
    // The caps keep both loops inside a very short clip, where the two fades then overlap. For an
    // empty buffer both counts are 0 and neither loop runs, so nothing is divided by 0.
    const std::size_t in = std::min<std::size_t>(32, b.size());
    const std::size_t out = std::min<std::size_t>(441, b.size());
    for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the very last sample is multiplied by 0.
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void Normalize(Buffer& b, float peak) {
    float highest = 0.0f;
    for (float s : b) highest = std::max(highest, std::abs(s));
    // Silence has no peak to scale from, and dividing by it would fill the clip with NaN.
    if (highest <= 0.0f) return;
    // A single factor for all samples keeps the layers' balance: a highest value of 2.0 and a peak
    // of 0.8 scale everything by 0.4.
    const float scale = peak / highest;
    for (float& s : b) s *= scale;
}

Buffer Engine() {
    // Every partial is a whole number of hertz, so the hum repeats exactly once a second and
    // the blend region overlaps identical waveforms.
    constexpr double kLoop = 1.0;
    // The extra 0.05 s fades out while the start fades in, and FoldLoop lays one over the other.
    // The two ramps add up to 1: at 0.01 s the start is at 0.2 and the tail at 0.8.
    constexpr double kBlend = 0.05;
    const Shape blend{.attack = kBlend, .decay = 0.0, .release = kBlend, .gain = 1.0};
    Buffer b;
    AddTone(b, 0.0, kLoop + kBlend,
            Tone{.hz = 44.0,
                 .partials = {{0.5, 0.5},
                              {1, 1},
                              {1.5, 0.35},
                              {2, 0.6},
                              {3, 0.4},
                              {4, 0.25},
                              {5, 0.18},
                              {6, 0.12},
                              {8, 0.06}},
                 .shape = blend});
    Random rng(11);
    Shape grit = blend;
    grit.gain = 0.6;
    // Noise does not repeat like the partials do, so for this layer the blend is a crossfade
    // between two different stretches of hiss.
    AddNoise(b, 0.0, kLoop + kBlend, Noise{.lowpassHz = 900.0, .highpassHz = 120.0, .shape = grit},
             rng);
    FoldLoop(b, Frames(kLoop));
    return b;
}

Buffer Crash() {
    // The ratios are not whole numbers, so the partials do not merge into one clear pitch the way
    // harmonics do.
    const std::vector<Partial> metal = {{1, 1},       {2.41, 0.8}, {3.93, 0.6},
                                        {5.86, 0.45}, {7.12, 0.3}, {9.3, 0.2}};
    Buffer b;
    Random rng(23);
    AddTone(b, 0.0, 0.35,
            Tone{.hz = 95.0,
                 .endHz = 38.0,
                 .shape = {.attack = 0.002, .decay = 0.09, .release = 0.05, .gain = 0.9}});
    AddNoise(b, 0.0, 0.9,
             Noise{.lowpassHz = 7000.0,
                   .endLowpassHz = 700.0,
                   .shape = {.attack = 0.001, .decay = 0.18, .release = 0.1, .gain = 1.6}},
             rng);
    AddTone(b, 0.0, 0.9,
            Tone{.hz = 310.0,
                 .partials = metal,
                 .shape = {.attack = 0.001, .decay = 0.22, .release = 0.1, .gain = 0.3}});
    // A second, smaller hit: loose panels settling just after the impact.
    AddTone(b, 0.07, 0.6,
            Tone{.hz = 520.0,
                 .partials = metal,
                 .shape = {.attack = 0.001, .decay = 0.12, .release = 0.1, .gain = 0.18}});
    // Starts together with the second metal hit at 0.07 s; the highpass keeps it clear of the low
    // thump from the first impact.
    AddNoise(b, 0.07, 0.3,
             Noise{.lowpassHz = 6000.0,
                   .highpassHz = 1500.0,
                   .shape = {.attack = 0.001, .decay = 0.06, .release = 0.05, .gain = 1.2}},
             rng);
    return b;
}

const std::vector<Partial>& Bell() {
    // Built on the first call and then shared; each Tone takes its own copy of the list.
    static const std::vector<Partial> bell = {{1, 1}, {2, 0.35}, {2.76, 0.25}, {5.4, 0.08}};
    return bell;
}

Buffer Capture() {
    const double notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    Buffer b;
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // Notes start 0.11 s apart but last 0.9 s or more, so they pile up into a chord. The time
        // constant grows from 0.3 to 0.6 s, and the last note ends the clip at 0.33 + 1.2 = 1.53
        // s.
        AddTone(
            b, 0.11 * i, last ? 1.2 : 0.9,
            Tone{.hz = NoteHz(notes[i]),
                 .partials = Bell(),
                 .shape = {.attack = 0.003, .decay = 0.3 + 0.1 * i, .release = 0.08, .gain = 1.0}});
    }
    return b;
}

// Tyres sliding on grit: a band of hiss with a squeal on top, one whole second that loops.
Buffer Skid() {
    constexpr double kLoop = 1.0;
    constexpr double kBlend = 0.05;
    const Shape blend{.attack = kBlend, .decay = 0.0, .release = kBlend, .gain = 0.9};
    Buffer b;
    Random rng(31);
    AddNoise(b, 0.0, kLoop + kBlend,
             Noise{.lowpassHz = 2500.0, .highpassHz = 600.0, .shape = blend}, rng);
    Shape squeal = blend;
    squeal.gain = 0.25;
    // 1250 Hz and its double complete whole cycles in one second, so the squeal meets itself in
    // phase where FoldLoop overlaps the ends. A fractional pitch would break that.
    AddTone(b, 0.0, kLoop + kBlend,
            Tone{.hz = 1250.0, .partials = {{1, 1}, {2, 0.3}}, .shape = squeal});
    FoldLoop(b, Frames(kLoop));
    return b;
}

// The gun's zap: a bright tone diving two octaves and a half with a crackle, over in a fifth of a
// second so rapid shots stay apart.
Buffer Laser() {
    Buffer b;
    Random rng(41);
    // The alias check uses the starting pitch of 1900 Hz, the highest of the dive, so harmonics 3
    // and 5 are judged at 5700 and 9500 Hz.
    AddTone(b, 0.0, 0.2,
            Tone{.hz = 1900.0,
                 .endHz = 320.0,
                 .partials = Harmonics(5, 1.3, 2),
                 .shape = {.attack = 0.002, .decay = 0.12, .release = 0.04, .gain = 0.9}});
    AddNoise(b, 0.0, 0.12,
             Noise{.lowpassHz = 9000.0,
                   .endLowpassHz = 1500.0,
                   .highpassHz = 2000.0,
                   .shape = {.attack = 0.001, .decay = 0.05, .release = 0.03, .gain = 0.35}},
             rng);
    return b;
}

Buffer Pickup() {
    const double notes[] = {15, 19, 22, 27};  // C6 E6 G6 C7
    Buffer b;
    for (int i = 0; i < 4; ++i) {
        const double hz = NoteHz(notes[i]);
        // The step equals the note length, so the first three notes follow each other without
        // overlap and only the fourth rings on. The 2% glide lifts each by about a third of a
        // semitone.
        AddTone(b, 0.055 * i, i == 3 ? 0.16 : 0.055,
                Tone{.hz = hz,
                     .endHz = hz * 1.02,
                     .partials = Harmonics(7, 1.0, 2),
                     .shape = {.attack = 0.002, .decay = 0.08, .release = 0.008, .gain = 1.0}});
    }
    return b;
}

Buffer Victory() {
    const std::vector<Partial> brass = Harmonics(10, 1.2);
    const Shape stab{.attack = 0.012, .decay = 0.4, .release = 0.02, .gain = 1.0};
    Buffer b;
    const double run[] = {3, 7, 10};  // C5 E5 G5, then C6 held
    for (int i = 0; i < 3; ++i) {
        // Notes of 0.14 s in slots of 0.15 s leave a gap of 10 ms, which keeps the run detached.
        AddTone(b, 0.15 * i, 0.14, Tone{.hz = NoteHz(run[i]), .partials = brass, .shape = stab});
    }
    AddTone(b, 0.45, 0.36, Tone{.hz = NoteHz(15), .partials = brass, .shape = stab});
    for (double n : {3.0, 7.0, 10.0, 15.0}) {
        // Four notes sound at once here, each at half the gain of the single stabs, so the chord
        // does not dwarf the run when Normalize scales the whole clip.
        AddTone(b, 0.85, 1.1,
                Tone{.hz = NoteHz(n),
                     .partials = brass,
                     .vibrato = 0.15,
                     .shape = {.attack = 0.03, .decay = 1.5, .release = 0.25, .gain = 0.5}});
    }
    AddTone(b, 0.85, 0.8,
            Tone{.hz = NoteHz(-33),
                 .endHz = NoteHz(-34),
                 .partials = {{1, 1}, {1.5, 0.5}, {2, 0.3}},
                 .shape = {.attack = 0.002, .decay = 0.3, .release = 0.1, .gain = 0.9}});
    return b;
}

Buffer Loss() {
    const std::vector<Partial> soft = Harmonics(8, 1.5);
    Buffer b;
    const double steps[] = {-2, -3, -4};  // G4 F#4 F4, then a long sagging E4
    for (int i = 0; i < 3; ++i) {
        AddTone(b, 0.42 * i, 0.38,
                Tone{.hz = NoteHz(steps[i]),
                     .partials = soft,
                     .shape = {.attack = 0.03, .decay = 0.8, .release = 0.06, .gain = 1.0}});
    }
    // 1.26 is the fourth 0.42 s slot. The pitch sags by one and a half semitones over the note,
    // and the clip ends at 2.36 s.
    AddTone(b, 1.26, 1.1,
            Tone{.hz = NoteHz(-5),
                 .endHz = NoteHz(-6.5),
                 .partials = soft,
                 .vibrato = 0.3,
                 .shape = {.attack = 0.03, .decay = 1.2, .release = 0.3, .gain = 1.0}});
    return b;
}

Buffer Draw() {
    const std::vector<Partial> plain = {{1, 1}, {2, 0.2}, {3, 0.05}};
    const Shape shape{.attack = 0.01, .decay = 0.35, .release = 0.05, .gain = 1.0};
    Buffer b;
    // An open fifth: neither the major third of a win nor the minor fall of a loss.
    AddTone(b, 0.0, 0.3, Tone{.hz = NoteHz(5), .partials = plain, .shape = shape});
    // Starts 20 ms after the first note has ended, so the two are heard in turn and not as a
    // chord.
    AddTone(b, 0.32, 0.5, Tone{.hz = NoteHz(0), .partials = plain, .shape = shape});
    return b;
}

Buffer Reward() {
    const std::vector<Partial> square = Harmonics(5, 1.0, 2);
    Buffer b;
    // A decay of 0 holds this note level until its short release, and it ends just as the higher
    // one begins.
    AddTone(b, 0.0, 0.075,
            Tone{.hz = NoteHz(14),
                 .partials = square,
                 .shape = {.attack = 0.002, .decay = 0.0, .release = 0.005, .gain = 0.8}});
    AddTone(b, 0.075, 0.5,
            Tone{.hz = NoteHz(19),
                 .partials = square,
                 .shape = {.attack = 0.002, .decay = 0.14, .release = 0.05, .gain = 0.8}});
    return b;
}

Buffer Click() {
    Buffer b;
    Random rng(5);
    // With a time constant of 4 ms the tone is down to under 1% by 20 ms, where its release
    // begins.
    AddTone(b, 0.0, 0.025,
            Tone{.hz = 2400.0,
                 .partials = {{1, 1}, {1.7, 0.4}},
                 .shape = {.attack = 0.0005, .decay = 0.004, .release = 0.005, .gain = 1.0}});
    AddNoise(b, 0.0, 0.012,
             Noise{.highpassHz = 3000.0,
                   .shape = {.attack = 0.0003, .decay = 0.002, .release = 0.003, .gain = 0.6}},
             rng);
    return b;
}

constexpr double kBeat = 60.0 / 128.0;
// Eight bars of four beats at 0.46875 s make a loop of exactly 15 s. The chord roots and the
// melody are written out for this count, so a change here needs both extended.
constexpr int kBars = 8;

// Times are in beats from the start of the tune, so the melody follows kBeat when the tempo
// changes.
struct Note {
    double beat;
    double beats;
    double semitone;  ///< from A4
};

// The fast drop from 140 to 42 Hz is what makes a plain sine sound like a struck drum.
void Kick(Buffer& b, double t) {
    AddTone(b, t, 0.3,
            Tone{.hz = 140.0,
                 .endHz = 42.0,
                 .shape = {.attack = 0.001, .decay = 0.11, .release = 0.03, .gain = 1.0}});
}

void Snare(Buffer& b, double t, Random& rng) {
    AddNoise(b, t, 0.2,
             Noise{.lowpassHz = 8000.0,
                   .highpassHz = 900.0,
                   .shape = {.attack = 0.001, .decay = 0.07, .release = 0.03, .gain = 0.9}},
             rng);
    AddTone(b, t, 0.12,
            Tone{.hz = 185.0,
                 .endHz = 160.0,
                 .shape = {.attack = 0.001, .decay = 0.05, .release = 0.02, .gain = 0.4}});
}

// The open form lasts four times as long as the closed one and fades far more slowly.
void Hat(Buffer& b, double t, bool open, Random& rng) {
    const Shape shape{
        .attack = 0.001, .decay = open ? 0.08 : 0.015, .release = 0.02, .gain = open ? 0.35 : 0.45};
    AddNoise(b, t, open ? 0.2 : 0.05, Noise{.highpassHz = 7000.0, .shape = shape}, rng);
}

void Drums(Buffer& b) {
    Random rng(77);
    for (int beat = 0; beat < kBars * 4; ++beat) {
        const double t = beat * kBeat;
        Kick(b, t);
        // Beats count from 0, so odd ones are the second and fourth of a bar. The half-beat hat is
        // open only after the fourth.
        if (beat % 2 == 1) Snare(b, t, rng);
        Hat(b, t, false, rng);
        Hat(b, t + kBeat / 2.0, beat % 4 == 3, rng);
    }
}

void Bass(Buffer& b) {
    const double roots[kBars] = {-24, -28, -21, -26, -24, -28, -26, -29};  // Am F C G Am F G E
    const double octaves[8] = {0, 0, 12, 0, 0, 12, 0, 12};
    const std::vector<Partial> saw = Harmonics(8, 1.3);
    for (int bar = 0; bar < kBars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            // An eighth is half a beat, and 0.47 leaves a small gap before the next. In bar 1,
            // eighth 2 falls on beat 5 with semitone -28 + 12 = -16.
            AddTone(b, (bar * 4 + eighth * 0.5) * kBeat, 0.47 * kBeat,
                    Tone{.hz = NoteHz(roots[bar] + octaves[eighth]),
                         .partials = saw,
                         .shape = {.attack = 0.004, .decay = 0.18, .release = 0.02, .gain = 0.55}});
        }
    }
}

void Lead(Buffer& b) {
    // One bar per row, so the table reads as the tune.
    // clang-format off
    static const Note melody[] = {
        {0, 1, 7}, {1, 0.5, 3}, {1.5, 0.5, 5}, {2, 1, 7}, {3, 0.5, 10}, {3.5, 0.5, 7},  // Am
        {4, 1.5, 8}, {5.5, 0.5, 7}, {6, 1, 3}, {7, 1, 0},                               // F
        {8, 1, 10}, {9, 0.5, 7}, {9.5, 0.5, 10}, {10, 1, 15}, {11, 1, 10},              // C
        {12, 1, 5}, {13, 1, 2}, {14, 2, -2},                                            // G
        {16, 0.5, 12}, {16.5, 0.5, 10}, {17, 0.5, 7}, {17.5, 0.5, 10}, {18, 1, 12},     // Am
            {19, 1, 7},
        {20, 1, 8}, {21, 0.5, 12}, {21.5, 0.5, 8}, {22, 2, 3},                          // F
        {24, 1, 5}, {25, 0.5, 10}, {25.5, 0.5, 8}, {26, 1, 5}, {27, 1, 2},              // G
        {28, 1, 11}, {29, 1, 7}, {30, 1, 2}, {31, 1, -1},                               // E
    };
    // clang-format on
    const std::vector<Partial> square = Harmonics(9, 1.0, 2);
    for (const Note& n : melody) {
        // Sounding for 92% of the written length separates repeated notes: a one-beat note lasts
        // about 0.43 s.
        AddTone(b, n.beat * kBeat, n.beats * kBeat * 0.92,
                Tone{.hz = NoteHz(n.semitone),
                     .partials = square,
                     .vibrato = 0.12,
                     .shape = {.attack = 0.01, .decay = 0.5, .release = 0.03, .gain = 0.3}});
    }
}

Buffer Music() {
    Buffer b;
    Drums(b);
    Bass(b);
    Lead(b);
    // The last bass note ends at beat 31.97, so there is no tail to fold; the call pads the buffer
    // with silence to the full 32 beats, without which each repeat would come in early.
    FoldLoop(b, Frames(kBars * 4 * kBeat));
    return b;
}

// loops decides whether Synthesize fades the edges and is also passed on in the clip. A recipe
// that sets it must close its own seam.
struct Recipe {
    const char* name;
    bool loops;
    float peak;
    Buffer (*render)();
};

const Recipe kRecipes[] = {
    {"engine", true, 0.6f, &Engine},     {"crash", false, 0.85f, &Crash},
    {"capture", false, 0.8f, &Capture},  {"pickup", false, 0.7f, &Pickup},
    {"victory", false, 0.85f, &Victory}, {"loss", false, 0.8f, &Loss},
    {"draw", false, 0.75f, &Draw},       {"reward", false, 0.75f, &Reward},
    {"click", false, 0.5f, &Click},      {"music", true, 0.75f, &Music},
    {"skid", true, 0.6f, &Skid},         {"laser", false, 0.7f, &Laser},
};

// Takes no lock, and neither does Names, so Find can call it while holding its mutex.
std::string KnownNames() {
    std::string list;
    for (const std::string& name : ClipSynth::Names()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

std::optional<SoundClipData> ClipSynth::Synthesize(const std::string& name) {
    for (const Recipe& recipe : kRecipes) {
        if (name != recipe.name) continue;
        Buffer samples = recipe.render();
        if (!recipe.loops) FadeEdges(samples);
        // Scaling comes after the fade, which could otherwise lower the loudest sample and leave
        // the clip under its peak. kMaxPeak caps whatever the table asks for.
        Normalize(samples, std::min(recipe.peak, kMaxPeak));
        return SoundClipData{name, std::move(samples), recipe.loops};
    }
    return std::nullopt;
}

// The returned pointer stays good until the statics are destroyed at exit, because a std::map does
// not move its entries and nothing here erases one. The lock is held while rendering, so two
// threads asking for the same new clip render it once, but requests for other clips wait
// meanwhile.
const SoundClipData* ClipSynth::Find(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, SoundClipData, std::less<>> clips;
    static std::set<std::string, std::less<>> reported;
    const std::lock_guard lock(mutex);
    if (auto found = clips.find(name); found != clips.end()) return &found->second;
    std::optional<SoundClipData> made = Synthesize(name);
    if (!made) {
        // insert reports whether the name is new, so a missing clip requested every frame is
        // logged once.
        if (reported.insert(name).second) {
            Log::Line("ClipSynth: no sound clip named '" + name + "' (known: " + KnownNames() +
                      ")");
        }
        return nullptr;
    }
    return &clips.emplace(name, std::move(*made)).first->second;
}

const std::vector<std::string>& ClipSynth::Names() {
    // The list is built once, in table order, and C++ guarantees that this happens safely even if
    // two threads call first.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& recipe : kRecipes) out.emplace_back(recipe.name);
        return out;
    }();
    return names;
}

}  // namespace wf
