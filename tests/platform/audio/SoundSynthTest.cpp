// The synthesiser: description parsing, clip lengths, pitch and level of what it renders,
// and the shipped sounds as resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace platform;

// One description and the clip length it must give. In LatestEnd the second voice ends at 0.4 +
// 0.3 = 0.7 s, after the first one's 0.5 s. In NoteLength the second note starts at 0.2 s and
// rings for its own 0.5 s, again 0.7 s.
struct LengthCase {
    const char* label;
    const char* toml;
    float seconds;
};

class ClipLength : public testing::TestWithParam<LengthCase> {};

TEST_P(ClipLength, FollowsTheDescription) {
    auto desc = SoundSynth::Parse(GetParam().toml, GetParam().label);
    ASSERT_TRUE(desc);
    auto clip = SoundSynth::Render(*desc);
    // The length may be off by one sample at most, because a clip holds a whole number of samples.
    // The count itself must match the rounded product exactly.
    EXPECT_NEAR(clip->length, GetParam().seconds, 1.0 / SoundSynth::kSampleRate);
    EXPECT_EQ(clip->samples.size(),
              static_cast<size_t>(std::llround(GetParam().seconds * SoundSynth::kSampleRate)));
}

// label, description, seconds
INSTANTIATE_TEST_SUITE_P(
    Synth, ClipLength,
    testing::Values(
        LengthCase{"OneVoice", "[[voice]]\nduration = 0.25", 0.25f},
        LengthCase{"LatestEnd", "[[voice]]\nduration = 0.5\n[[voice]]\nstart = 0.4\nduration = 0.3",
                   0.7f},
        LengthCase{"NotesAndRests",
                   "[[voice]]\nnotes = [\"C4\", \"-\", \"E4\", \"-\"]\nstep = 0.25",
                   0.75f},  // a trailing rest adds nothing
        LengthCase{"NoteLength", "[[voice]]\nnotes = [\"C4\", \"E4\"]\nstep = 0.2\nduration = 0.5",
                   0.7f},
        LengthCase{"ExplicitLengthPads", "length = 2\n[[voice]]\nduration = 0.5", 2},
        LengthCase{"ExplicitLengthCuts", "length = 0.1\n[[voice]]\nduration = 0.5", 0.1f},
        LengthCase{"IntegerNumbers", "[[voice]]\nduration = 1\nfreq = 220", 1}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadCase {
    const char* label;
    const char* toml;
    // Only a part of the message, so its wording can change as long as it still names the key or
    // the problem.
    const char* logged;
};

class Malformed : public testing::TestWithParam<BadCase> {};

TEST_P(Malformed, YieldsNoSoundAndSaysWhy) {
    // The capture has to exist before Parse runs, or the message would be missed.
    testsupport::LogCapture log;
    EXPECT_FALSE(SoundSynth::Parse(GetParam().toml, "bad.toml"));
    EXPECT_TRUE(log.Contains(GetParam().logged)) << testing::PrintToString(log.Lines());
}

// label, description, part of the log line
INSTANTIATE_TEST_SUITE_P(
    Synth, Malformed,
    testing::Values(
        BadCase{"NotToml", "[[voice]\nduration = ", "bad.toml"},
        BadCase{"NoVoices", "volume = 0.5", "no [[voice]]"},
        BadCase{"VoiceNotATable", "voice = [1, 2]", "list of tables"},
        BadCase{"UnknownWave", "[[voice]]\nwave = \"kazoo\"", "unknown wave"},
        BadCase{"NegativeDuration", "[[voice]]\nduration = -1", "\"duration\""},
        BadCase{"TextForNumber", "[[voice]]\nfreq = \"high\"", "\"freq\""},
        BadCase{"Inaudible", "[[voice]]\nfreq = 0", "\"freq\""},
        BadCase{"LoudVolume", "volume = 3\n[[voice]]", "\"volume\""},
        BadCase{"TooLong", "[[voice]]\nstart = 59\nduration = 2", "last"},
        BadCase{"NotesWithoutStep", "[[voice]]\nnotes = [\"C4\"]", "\"step\""},
        BadCase{"NotANote", "[[voice]]\nnotes = [\"H2\"]\nstep = 0.1", "not a note"},
        BadCase{"OnlyRests", "[[voice]]\nnotes = [\"-\"]\nstep = 0.1", "last"},
        BadCase{"LoopWithoutLength", "loop = true\n[[voice]]", "\"length\""},
        BadCase{"LoopNotAFlag", "loop = 1\nlength = 1\n[[voice]]", "\"loop\""},
        BadCase{"EchoWithoutDelay", "echo_mix = 0.3\n[[voice]]", "\"echo_delay\""},
        BadCase{"LoudnessAboveFullScale", "loudness = 3\n[[voice]]", "\"loudness\""},
        BadCase{"SweepWithoutCutoff", "[[voice]]\ncutoff_end = 500", "\"cutoff\""},
        BadCase{"TooManyCopies", "[[voice]]\nunison = 5", "\"unison\""},
        BadCase{"HeldTooLong", "[[voice]]\nnotes = [\"C4*65\"]\nstep = 0.1", "held 1 to 64"},
        BadCase{"BadChord", "[[voice]]\nnotes = [\"C4+X4\"]\nstep = 0.1", "not a note: \"X4\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SoundSynth, NoteNames) {
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A4"), 440, 1e-3);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626 Hz.
    EXPECT_NEAR(*SoundSynth::NoteFrequency("C4"), 261.626, 1e-2);
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A#4"), *SoundSynth::NoteFrequency("Bb4"), 1e-3);
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A5"), 880, 1e-3);
    // In turn: empty, no octave, a letter past G, an octave out of range, a sharp without octave,
    // two accidentals, and the octave before the letter.
    for (const char* bad : {"", "A", "H4", "A9", "A#", "Ab#4", "4A"})
        EXPECT_FALSE(SoundSynth::NoteFrequency(bad)) << bad;
}

TEST(SoundSynth, SineHasItsPitchAndLevel) {
    // Equal start and end frequencies rule out a sweep, and zero attack and decay keep the level
    // flat, so both pitch and peak can be read off the whole clip.
    SoundDesc d{.volume = 0.5f,
                .voices = {{.wave = Waveform::Sine,
                            .duration = 1,
                            .freq = 440,
                            .freqEnd = 440,
                            .attack = 0,
                            .decay = 0}}};
    auto clip = SoundSynth::Render(d);
    int crossings = 0, peak = 0;
    for (size_t i = 1; i < clip->samples.size(); ++i) {
        // Zero counts as positive, so a wave passing through an exact 0 is counted once: -5, 0, 5
        // gives one change of sign, not two.
        if ((clip->samples[i - 1] < 0) != (clip->samples[i] < 0)) crossings++;
        peak = std::max(peak, std::abs(int(clip->samples[i])));
    }
    EXPECT_NEAR(crossings, 880, 2);  // two per period
    EXPECT_NEAR(peak, 16384, 50);    // half of full scale
}

TEST(SoundSynth, EnvelopeFadesInAndOut) {
    // A square wave sits at full level in both of its halves, so the size of any single sample
    // shows the envelope at that moment.
    SoundDesc d{.voices = {{.wave = Waveform::Square,
                            .duration = 0.2f,
                            .freq = 100,
                            .freqEnd = 100,
                            .attack = 0.05f,
                            .decay = 0.05f}}};
    auto clip = SoundSynth::Render(d);
    auto level = [&](float t) {
        return std::abs(int(clip->samples[size_t(t * SoundSynth::kSampleRate)]));
    };
    EXPECT_LT(level(0.0f), 100);
    EXPECT_NEAR(level(0.025f), 16384, 400);  // half way up
    EXPECT_GT(level(0.1f), 32000);
    // The decay starts at 0.15 s. At 0.199 s only 0.001 of its 0.05 s is left, about 2% of full
    // scale or 655.
    EXPECT_LT(level(0.199f), 1000);
}

TEST(SoundSynth, LoudLayersClipInsteadOfWrapping) {
    // Two equal square waves in step add up to twice full scale. Without a clamp the conversion to
    // 16 bits would overflow; with it every sample stays at one limit or the other.
    SoundDesc d{.voices = {{.wave = Waveform::Square, .duration = 0.1f, .attack = 0, .decay = 0},
                           {.wave = Waveform::Square, .duration = 0.1f, .attack = 0, .decay = 0}}};
    auto clip = SoundSynth::Render(d);
    for (int16_t s : clip->samples) ASSERT_TRUE(s == 32767 || s == -32767) << s;
}

TEST(SoundSynth, ChordsHoldsAndBendsBecomeVoices) {
    // Each entry starts at its index times the step, and a hold does not push later entries back.
    // "A4+A5*2" gives two voices of 2 * 0.5 = 1 s, which ring on through the rest, and A3 at index
    // 2 starts at 1 s. The rest makes no voice.
    auto d = SoundSynth::Parse(
        "[[voice]]\nfreq = 200\nfreq_end = 100\nnotes = [\"A4+A5*2\", \"-\", \"A3\"]\nstep = 0.5",
        "notes");
    ASSERT_TRUE(d);
    // Must stop the test on failure, since the loop below indexes three voices.
    ASSERT_EQ(d->voices.size(), 3u);
    struct Expect {
        float start, duration, freq, freqEnd;
    };
    // start, duration, freq, freq at the end (bent by 100 / 200)
    const Expect e[] = {{0, 1.0f, 440, 220}, {0, 1.0f, 880, 440}, {1.0f, 0.5f, 220, 110}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(d->voices[i].start, e[i].start, 1e-5) << i;
        EXPECT_NEAR(d->voices[i].duration, e[i].duration, 1e-5) << i;
        EXPECT_NEAR(d->voices[i].freq, e[i].freq, 0.01) << i;
        EXPECT_NEAR(d->voices[i].freqEnd, e[i].freqEnd, 0.01) << i;
    }
}

// Root mean square of the samples from one time up to, but not including, another, as a share of
// full scale. The range must not be empty and must lie inside the clip, as neither is checked.
double Rms(const AudioClip& c, float from, float to) {
    size_t a = size_t(from * SoundSynth::kSampleRate), b = size_t(to * SoundSynth::kSampleRate);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(c.samples[i]) * c.samples[i];
    return std::sqrt(sum / double(b - a)) / 32767;
}

TEST(SoundSynth, ALoopWrapsWhatRingsPastItsEndOntoItsStart) {
    // The voice sounds from 0.9 to 1.2 s, so 0.2 s of it lie beyond the 1 s clip. With loop set
    // they are mixed in at 0 to 0.2 s, and the clip keeps its length.
    SoundDesc d{.length = 1,
                .voices = {{.start = 0.9f, .duration = 0.3f, .attack = 0, .decay = 0}},
                .loop = true};
    auto looped = SoundSynth::Render(d);
    EXPECT_EQ(looped->samples.size(), size_t(SoundSynth::kSampleRate));
    EXPECT_GT(Rms(*looped, 0, 0.2f), 0.5);
    // Between the wrapped tail and the voice's own start there must be silence; the window keeps
    // 0.1 s away from both.
    EXPECT_LT(Rms(*looped, 0.3f, 0.8f), 1e-4);
    d.loop = false;
    EXPECT_LT(Rms(*SoundSynth::Render(d), 0, 0.2f), 1e-4) << "without loop the tail is cut";
}

TEST(SoundSynth, AnEchoRepeatsTheSoundAfterItsDelay) {
    // The voice is over after 0.05 s, well before the first echo at 0.2 s, so each repeat can be
    // measured alone. The explicit length leaves room for two of them.
    SoundDesc d{
        .length = 0.5f,
        .voices = {{.duration = 0.05f, .freq = 300, .freqEnd = 300, .attack = 0, .decay = 0}},
        .echoDelay = 0.2f,
        .echoFeedback = 0.5f,
        .echoMix = 0.5f};
    auto c = SoundSynth::Render(d);
    double dry = Rms(*c, 0, 0.05f);
    // The first repeat has the level of the mix, 0.5. The second has also been through the
    // feedback once: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Rms(*c, 0.2f, 0.25f) / dry, 0.5, 0.02);
    EXPECT_NEAR(Rms(*c, 0.4f, 0.45f) / dry, 0.25, 0.02);
    EXPECT_LT(Rms(*c, 0.1f, 0.15f), 1e-4);
}

TEST(SoundSynth, LoudnessSetsTheLevelUnlessThatWouldClip) {
    SoundDesc d{.voices = {{.duration = 0.5f, .attack = 0, .decay = 0}}, .loudness = -20};
    auto quiet = SoundSynth::Render(d);
    EXPECT_NEAR(SoundSynth::Loudness(*quiet), -20, 0.1);
    // Loudness is in decibels, and a sine that just touches full scale measures about -3. Reaching
    // -1 would take a peak some 1.26 times too high, so the gain stops where the peak is 0.97 of
    // full scale.
    d.loudness = -1;  // a sine this loud would peak above full scale
    auto loud = SoundSynth::Render(d);
    int peak = 0;
    for (int16_t s : loud->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak, 0.97 * 32767, 40);
}

// Amplitude of one frequency in a clip (a single bin of a Fourier transform).
double Amplitude(const AudioClip& c, double hz) {
    // Sums the clip against a cosine and a sine of the wanted frequency; other frequencies cancel
    // out over the clip. That works cleanly only if the clip holds whole periods, as 0.2 s does
    // with 300 periods of 1500 Hz and 480 of 2400 Hz.
    double re = 0, im = 0;
    for (size_t n = 0; n < c.samples.size(); ++n) {
        double a = 6.283185307179586 * hz * double(n) / SoundSynth::kSampleRate;
        re += c.samples[n] * std::cos(a);
        im -= c.samples[n] * std::sin(a);
    }
    // A real tone shares its strength between the positive and the negative frequency, hence the
    // factor 2. A full-scale sine gives 1.
    return 2 * std::hypot(re, im) / double(c.samples.size()) / 32767;
}

TEST(SoundSynth, BandlimitedEdgesAndTheFilterTakeTheHarshnessOut) {
    // The 31st harmonic of 1500 Hz (46.5 kHz) folds back to 2400 Hz, no note of the
    // square's own: pure alias. 0.2 s holds whole periods of both.
    SynthVoice square{.wave = Waveform::Square,
                      .duration = 0.2f,
                      .freq = 1500,
                      .freqEnd = 1500,
                      .attack = 0,
                      .decay = 0};
    SoundDesc d{.volume = 0.5f, .voices = {square}};
    double naive = Amplitude(*SoundSynth::Render(d), 2400);
    d.voices[0].bandlimited = true;
    double clean = Amplitude(*SoundSynth::Render(d), 2400);
    EXPECT_GT(naive, 0.01);
    EXPECT_LT(clean, naive / 4);
    // The fundamental of a square wave is 4/pi times the wave's own level, here about 0.64. This
    // guards against removing the alias by simply turning everything down.
    EXPECT_NEAR(Amplitude(*SoundSynth::Render(d), 1500), 0.5 * 4 / 3.14159, 0.02)
        << "the note itself stays";

    SoundDesc high{
        .voices = {{.duration = 0.2f, .freq = 6000, .freqEnd = 6000, .attack = 0, .decay = 0}}};
    // Measuring starts at 0.05 s, so that the filter's response to the sudden start has died away.
    double open = Rms(*SoundSynth::Render(high), 0.05f, 0.2f);
    // Setting both ends keeps the cutoff still instead of sweeping. A single-pole filter would
    // leave about 300 / 6000 = 5% of this tone, so the 1% limit below asks for a steeper one.
    high.voices[0].cutoff = high.voices[0].cutoffEnd = 300;
    EXPECT_LT(Rms(*SoundSynth::Render(high), 0.05f, 0.2f), open * 0.01);
}

class SoundResources : public testing::Test {
  protected:
    // Resources can load an AudioClip by path only once a loader for the type is registered, so
    // this comes before each test of the fixture.
    void SetUp() override { Audio::RegisterClipLoader(); }
};

TEST_F(SoundResources, EveryShippedSoundLoads) {
    auto dir = Paths::AssetsDir() / "sounds";
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        // The resource name is the file name without its extension. Every entry of the folder is
        // taken for a sound, so a stray file there fails the test.
        std::string name = entry.path().stem().string();
        auto clip = Resources::Load<AudioClip>("Sounds/" + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0.02f) << name;
        // Effects are short; music tracks loop for longer.
        EXPECT_LT(clip->length, name.rfind("music_", 0) == 0 ? 40 : 3) << name;
        count++;
    }
    // Loading by folder must find as many clips as there are files.
    EXPECT_EQ(Resources::LoadAll<AudioClip>("Sounds/").size(), static_cast<size_t>(count));
}

// Loudness of the loudest 100 ms: effects sit together, the music under them, and
// nothing clips.
TEST_F(SoundResources, ShippedSoundsAreBalancedAndNeverClip) {
    for (auto& entry : std::filesystem::directory_iterator(Paths::AssetsDir() / "sounds")) {
        std::string name = entry.path().stem().string();
        auto clip = Resources::Load<AudioClip>("Sounds/" + name);
        ASSERT_NE(clip, nullptr) << name;
        bool music = name.rfind("music_", 0) == 0;
        float loudness = SoundSynth::Loudness(*clip);
        // Music has to lie between -23 and -18.5, effects between -19.5 and -13. The bands overlap
        // by one decibel.
        EXPECT_GE(loudness, music ? -23.0f : -19.5f) << name;
        EXPECT_LE(loudness, music ? -18.5f : -13.0f) << name;
        int peak = 0;
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
        // Rendering clamps at 32767, so a sample at that value may have been cut off; a clip must
        // stay below it.
        EXPECT_LT(peak, 32767) << name << " clips";
    }
}

struct LoopCase {
    const char* name;
    float seconds;  // whole bars
};
// Takes the loader from SoundResources, which is already a test fixture, so only the parameter
// interface is added.
class MusicLoop : public SoundResources, public testing::WithParamInterface<LoopCase> {};

// The clip repeats on the device without a gap or a click: it lasts exactly its
// bars, sounds at both ends, and its last sample leads into its first no further
// than its own samples step.
TEST_P(MusicLoop, RepeatsWithoutAGapOrAClick) {
    auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + GetParam().name);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, GetParam().seconds, 1.0 / SoundSynth::kSampleRate);
    const auto& x = clip->samples;
    // Protects what follows: the two 2205-sample windows must fit, x.size() - edge must not drop
    // below zero, and the list of steps must not be empty.
    ASSERT_GT(x.size(), 10000u);
    // Counts in samples instead of seconds, so that a window can be laid exactly against the last
    // sample.
    auto rms = [&](size_t from, size_t n) {
        double sum = 0;
        for (size_t i = from; i < from + n; ++i) sum += double(x[i]) * x[i];
        return std::sqrt(sum / double(n)) / 32767;
    };
    const size_t edge = SoundSynth::kSampleRate / 20;  // 50 ms
    EXPECT_GT(rms(0, edge), 0.003) << "silence at the start";
    EXPECT_GT(rms(x.size() - edge, edge), 0.003) << "silence at the end";
    std::vector<int> steps;
    // The subtraction is done in int, so even a jump from one 16-bit limit to the other does not
    // overflow.
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The step that 99.9% of all steps do not exceed. In 20 s at 44100 Hz, 881 of the 881999 steps
    // rank above it, so a few sharp attacks in the music cannot excuse a click at the seam.
    int usual = steps[steps.size() * 999 / 1000];
    // When the clip repeats, the last sample is followed by the first, a step the list above does
    // not contain.
    EXPECT_LE(std::abs(x.front() - x.back()), usual) << "a click where it wraps";
}

// name, seconds
INSTANTIATE_TEST_SUITE_P(Shipped, MusicLoop,
                         testing::Values(LoopCase{"music_hub_1", 20.0f},
                                         LoopCase{"music_hub_2", 24.0f},
                                         LoopCase{"music_battle_1", 25.6f},
                                         LoopCase{"music_battle_2", 24.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundResources, NamesOutsideTheSoundFolderAreRefused) {
    testsupport::LogCapture log;
    // A way up out of the folder, an absolute path, an empty name, a missing file and another
    // folder. The second matters because std::filesystem drops the left side of a join when the
    // right side is absolute.
    for (const char* path : {"Sounds/../config/corvath", "Sounds//etc/passwd", "Sounds/",
                             "Sounds/missing", "Sprites/hit"})
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr) << path;
    // A well-formed name without a file is also logged, by its bare name without the folder.
    EXPECT_TRUE(log.Contains("no sound \"missing\""));
}

}  // namespace
