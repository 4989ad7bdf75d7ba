#include "platform/audio/SoundSynth.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace platform {
namespace {

constexpr float kMinFreq = 1, kMaxFreq = 20000;  // Hz
constexpr double kTau = 6.283185307179586;

std::string Where(std::string_view source, std::string_view what) {
    return "Sounds: " + std::string(source) + ": " + std::string(what);
}

// Reads a number (integer or float) into `out`; false when present but not a number in
// [lo, hi]. Absent keys leave `out` as it is.
bool Number(const toml::table& t, std::string_view key, float& out, float lo, float hi,
            std::string_view source) {
    const toml::node* n = t.get(key);
    if (!n) return true;
    std::optional<double> v = n->value<double>();
    if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
        log::Warn(Where(source, "\"" + std::string(key) + "\" must be a number from " +
                                    std::to_string(lo) + " to " + std::to_string(hi)));
        return false;
    }
    out = static_cast<float>(*v);
    return true;
}

std::optional<Waveform> WaveNamed(std::string_view name) {
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    return std::nullopt;
}

// Voices of one [[voice]] table: one, or one per note of its `notes`.
bool ParseVoice(const toml::table& t, std::vector<SynthVoice>& out, std::string_view source) {
    SynthVoice v;
    if (const toml::node* w = t.get("wave")) {
        auto name = w->value<std::string>();
        auto wave = name ? WaveNamed(*name) : std::nullopt;
        if (!wave) {
            log::Warn(Where(source, "unknown wave (sine, square, saw, triangle or noise)"));
            return false;
        }
        v.wave = *wave;
    }
    bool ok = Number(t, "start", v.start, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "duration", v.duration, 0.001f, SoundSynth::kMaxSeconds, source) &&
              Number(t, "freq", v.freq, kMinFreq, kMaxFreq, source) &&
              Number(t, "attack", v.attack, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "decay", v.decay, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "volume", v.volume, 0, 1, source) &&
              Number(t, "duty", v.duty, 0.01f, 0.99f, source);
    if (!ok) return false;
    v.freqEnd = v.freq;
    if (!Number(t, "freq_end", v.freqEnd, kMinFreq, kMaxFreq, source)) return false;

    const toml::array* notes = t.get_as<toml::array>("notes");
    if (!notes) {
        out.push_back(v);
        return true;
    }
    float step = 0;
    if (!t.get("step") || !Number(t, "step", step, 0.001f, SoundSynth::kMaxSeconds, source)) {
        log::Warn(Where(source, "\"notes\" needs a \"step\" in seconds"));
        return false;
    }
    float noteLength = t.get("duration") ? v.duration : step;
    for (size_t i = 0; i < notes->size(); ++i) {
        auto name = (*notes)[i].value<std::string>();
        if (!name) {
            log::Warn(Where(source, "notes are names such as \"C4\" or \"-\" for a rest"));
            return false;
        }
        if (*name == "-") continue;
        auto hz = SoundSynth::NoteFrequency(*name);
        if (!hz) {
            log::Warn(Where(source, "not a note: \"" + *name + "\""));
            return false;
        }
        SynthVoice n = v;
        n.start = v.start + step * static_cast<float>(i);
        n.duration = noteLength;
        n.freq = n.freqEnd = *hz;
        out.push_back(n);
    }
    return true;
}

// A small deterministic generator: loading a sound must not draw from the game's random
// stream (a seeded run replays exactly).
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

}  // namespace

float SoundDesc::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const SynthVoice& v : voices) end = std::max(end, v.start + v.duration);
    return end;
}

std::optional<float> SoundSynth::NoteFrequency(std::string_view note) {
    if (note.size() < 2 || note.size() > 3) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        semitone++;
        i++;
    } else if (note[i] == 'b') {
        semitone--;
        i++;
    }
    if (i != note.size() - 1 || note[i] < '0' || note[i] > '8') return std::nullopt;
    int octave = note[i] - '0';
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

std::optional<SoundDesc> SoundSynth::Parse(std::string_view text, std::string_view source) {
    toml::table t;
    try {
        t = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        log::Warn(Where(source, std::string(e.description())));
        return std::nullopt;
    }
    SoundDesc d;
    if (auto name = t["name"].value<std::string>()) d.name = *name;
    if (!Number(t, "volume", d.volume, 0, 1, source) ||
        !Number(t, "length", d.length, 0, kMaxSeconds, source))
        return std::nullopt;
    const toml::array* voices = t.get_as<toml::array>("voice");
    if (!voices || voices->empty()) {
        log::Warn(Where(source, "no [[voice]]"));
        return std::nullopt;
    }
    for (const toml::node& n : *voices) {
        const toml::table* vt = n.as_table();
        if (!vt || !ParseVoice(*vt, d.voices, source)) {
            if (!vt) log::Warn(Where(source, "\"voice\" must be a list of tables"));
            return std::nullopt;
        }
    }
    if (d.voices.empty() || d.Duration() <= 0 || d.Duration() > kMaxSeconds) {
        log::Warn(Where(source, "the sound must last between 0 and " +
                                    std::to_string(static_cast<int>(kMaxSeconds)) + " seconds"));
        return std::nullopt;
    }
    return d;
}

std::shared_ptr<AudioClip> SoundSynth::Render(const SoundDesc& desc) {
    const double rate = kSampleRate;
    const float seconds = std::min(desc.Duration(), kMaxSeconds);
    // Whole samples: the nearest count, so float noise in the times adds no stray sample.
    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> mix(frames, 0.0f);

    uint32_t seed = 0x9E3779B9u;
    for (const SynthVoice& v : desc.voices) {
        Noise noise{seed += 0x6D2B79F5u};
        float held = noise.Next();
        size_t first = static_cast<size_t>(std::llround(v.start * rate));
        size_t count = static_cast<size_t>(std::llround(v.duration * rate));
        // Envelope ramps share the voice's length when they would not fit.
        float attack = v.attack, decay = v.decay;
        if (attack + decay > v.duration && attack + decay > 0) {
            float k = v.duration / (attack + decay);
            attack *= k;
            decay *= k;
        }
        double phase = 0;
        for (size_t i = 0; i < count && first + i < frames; ++i) {
            float t = static_cast<float>(i / rate);
            float along = v.duration > 0 ? t / v.duration : 0;
            // Pitch sweeps evenly in musical steps (exponentially in Hz).
            double hz = v.freq * std::pow(double(v.freqEnd) / v.freq, double(along));
            phase += hz / rate;
            if (phase >= 1) {
                phase -= std::floor(phase);
                held = noise.Next();  // noise: a new level each period, so freq sets its colour
            }
            float p = static_cast<float>(phase);
            float s = 0;
            switch (v.wave) {
                case Waveform::Sine:
                    s = static_cast<float>(std::sin(kTau * phase));
                    break;
                case Waveform::Square:
                    s = p < v.duty ? 1.0f : -1.0f;
                    break;
                case Waveform::Saw:
                    s = 2 * p - 1;
                    break;
                case Waveform::Triangle:
                    s = 1 - 4 * std::fabs(p - 0.5f);
                    break;
                case Waveform::Noise:
                    s = held;
                    break;
            }
            float env = 1;
            if (attack > 0 && t < attack) env = t / attack;
            float left = v.duration - t;
            if (decay > 0 && left < decay) env = std::min(env, std::max(0.0f, left / decay));
            mix[first + i] += s * env * v.volume;
        }
    }

    std::vector<int16_t> pcm(frames);
    for (size_t i = 0; i < frames; ++i) {
        float s = std::clamp(mix[i] * desc.volume, -1.0f, 1.0f);
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767));
    }
    auto clip = AudioClip::FromSamples(desc.name, std::move(pcm), kSampleRate, 1);
    return clip;
}

std::shared_ptr<AudioClip> SoundSynth::LoadResource(std::string_view path) {
    constexpr std::string_view kFolder = "Sounds/";
    if (path.substr(0, kFolder.size()) != kFolder) return nullptr;
    std::string_view name = path.substr(kFolder.size());
    // Plain names only: nothing outside assets/sounds is ever read.
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain) {
        log::Warn("Sounds: not a sound name: \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto file = Paths::AssetsDir() / "sounds" / (std::string(name) + ".toml");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Warn("Sounds: no sound \"" + std::string(name) + "\" (" + file.string() + ")");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto desc = Parse(text.str(), file.filename().string());
    if (!desc) return nullptr;
    if (desc->name.empty()) desc->name = std::string(name);
    return Render(*desc);
}

}  // namespace platform
