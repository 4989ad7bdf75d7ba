// The synthesiser: description parsing, clip lengths, pitch and level of what it renders,
// and the shipped sounds as resources.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace platform;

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
    const char* logged;
};

class Malformed : public testing::TestWithParam<BadCase> {};

TEST_P(Malformed, YieldsNoSoundAndSaysWhy) {
    testsupport::LogCapture log;
    EXPECT_FALSE(SoundSynth::Parse(GetParam().toml, "bad.toml"));
    EXPECT_TRUE(log.Contains(GetParam().logged)) << testing::PrintToString(log.Lines());
}

// label, description, part of the log line
INSTANTIATE_TEST_SUITE_P(
    Synth, Malformed,
    testing::Values(BadCase{"NotToml", "[[voice]\nduration = ", "bad.toml"},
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
                    BadCase{"OnlyRests", "[[voice]]\nnotes = [\"-\"]\nstep = 0.1", "last"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SoundSynth, NoteNames) {
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A4"), 440, 1e-3);
    EXPECT_NEAR(*SoundSynth::NoteFrequency("C4"), 261.626, 1e-2);
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A#4"), *SoundSynth::NoteFrequency("Bb4"), 1e-3);
    EXPECT_NEAR(*SoundSynth::NoteFrequency("A5"), 880, 1e-3);
    for (const char* bad : {"", "A", "H4", "A9", "A#", "Ab#4", "4A"})
        EXPECT_FALSE(SoundSynth::NoteFrequency(bad)) << bad;
}

TEST(SoundSynth, SineHasItsPitchAndLevel) {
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
        if ((clip->samples[i - 1] < 0) != (clip->samples[i] < 0)) crossings++;
        peak = std::max(peak, std::abs(int(clip->samples[i])));
    }
    EXPECT_NEAR(crossings, 880, 2);  // two per period
    EXPECT_NEAR(peak, 16384, 50);    // half of full scale
}

TEST(SoundSynth, EnvelopeFadesInAndOut) {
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
    EXPECT_LT(level(0.199f), 1000);
}

TEST(SoundSynth, LoudLayersClipInsteadOfWrapping) {
    SoundDesc d{.voices = {{.wave = Waveform::Square, .duration = 0.1f, .attack = 0, .decay = 0},
                           {.wave = Waveform::Square, .duration = 0.1f, .attack = 0, .decay = 0}}};
    auto clip = SoundSynth::Render(d);
    for (int16_t s : clip->samples) ASSERT_TRUE(s == 32767 || s == -32767) << s;
}

class SoundResources : public testing::Test {
  protected:
    void SetUp() override { Audio::RegisterClipLoader(); }
};

TEST_F(SoundResources, EveryShippedSoundLoads) {
    auto dir = Paths::AssetsDir() / "sounds";
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().stem().string();
        auto clip = Resources::Load<AudioClip>("Sounds/" + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0.02f) << name;
        EXPECT_LT(clip->length, 10) << name;
        count++;
    }
    EXPECT_EQ(Resources::LoadAll<AudioClip>("Sounds/").size(), static_cast<size_t>(count));
}

TEST_F(SoundResources, MusicLoopIsExactlyItsBars) {
    auto music = Resources::Load<AudioClip>("Sounds/music_loop");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->length, 4.8f, 1e-4);
}

TEST_F(SoundResources, NamesOutsideTheSoundFolderAreRefused) {
    testsupport::LogCapture log;
    for (const char* path : {"Sounds/../config/corvath", "Sounds//etc/passwd", "Sounds/",
                             "Sounds/missing", "Sprites/hit"})
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("no sound \"missing\""));
}

}  // namespace
