/*
 * Turns a TOML description of a sound into a mono 16-bit clip. LoadResource finds the file, Parse
 * checks it and expands note lists into separate voices, and Render mixes the voices, adds echo,
 * folds a loop's tail onto its start, sets the level and converts to PCM. Parsing stops at the
 * first bad value with a warning and no result, so Render works from checked ranges. Noise comes
 * from fixed seeds, so the same description gives the same samples at each load.
 */
#include "platform/audio/SoundSynth.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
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
    // NaN, which TOML allows, is false in both range comparisons, so it needs the isfinite test.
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

// Same contract as Number: an absent key succeeds and leaves `out` alone, a value of another type
// fails with a warning.
bool Flag(const toml::table& t, std::string_view key, bool& out, std::string_view source) {
    const toml::node* n = t.get(key);
    if (!n) return true;
    const toml::value<bool>* v = n->as_boolean();
    if (!v) {
        log::Warn(Where(source, "\"" + std::string(key) + "\" must be true or false"));
        return false;
    }
    out = v->get();
    return true;
}

// One token of `notes`: "C4", "C4*2", "C4+E4+G4*4". Frequencies and steps held.
bool NoteToken(std::string_view token, std::vector<float>& hz, int& hold, std::string_view source) {
    hold = 1;
    if (size_t star = token.find('*'); star != std::string_view::npos) {
        std::string_view count = token.substr(star + 1);
        int n = 0;
        auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
        // The number must use up the whole text after the star: "C4*4x" and "C4*" are both
        // refused.
        if (ec != std::errc() || end != count.data() + count.size() || n < 1 || n > 64) {
            log::Warn(
                Where(source, "a note is held 1 to 64 steps: \"" + std::string(token) + "\""));
            return false;
        }
        hold = n;
        token = token.substr(0, star);
    }
    hz.clear();
    // Takes one name per round: "C4+E4+G4*4" has already lost its "*4" (hold 4) and yields three
    // frequencies. A trailing "+" leaves an empty name, which NoteFrequency refuses.
    while (true) {
        size_t plus = token.find('+');
        auto f = SoundSynth::NoteFrequency(token.substr(0, plus));
        if (!f) {
            log::Warn(Where(source, "not a note: \"" + std::string(token.substr(0, plus)) + "\""));
            return false;
        }
        hz.push_back(*f);
        if (plus == std::string_view::npos) break;
        token.remove_prefix(plus + 1);
    }
    return true;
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
    float unison = 1;
    // The && chain stops at the first bad key, so one mistake gives one warning.
    bool ok = Number(t, "start", v.start, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "duration", v.duration, 0.001f, SoundSynth::kMaxSeconds, source) &&
              Number(t, "freq", v.freq, kMinFreq, kMaxFreq, source) &&
              Number(t, "attack", v.attack, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "decay", v.decay, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "volume", v.volume, 0, 1, source) &&
              Number(t, "duty", v.duty, 0.01f, 0.99f, source) &&
              Number(t, "drop", v.drop, 0, SoundSynth::kMaxSeconds, source) &&
              Number(t, "cutoff", v.cutoff, 20, kMaxFreq, source) &&
              Number(t, "vibrato", v.vibrato, 0, 12, source) &&
              Number(t, "vibrato_rate", v.vibratoRate, 0.1f, 20, source) &&
              Number(t, "unison", unison, 1, 4, source) &&
              Number(t, "detune", v.detune, 0, 100, source) &&
              Flag(t, "bandlimited", v.bandlimited, source);
    if (!ok) return false;
    // Read as a number from 1 to 4 and cut to a whole count: 2.7 gives 2 copies.
    v.unison = static_cast<int>(unison);
    // Set before reading "freq_end", so that without the key start and end are equal and
    // RenderVoice sees no sweep.
    v.freqEnd = v.freq;
    if (!Number(t, "freq_end", v.freqEnd, kMinFreq, kMaxFreq, source)) return false;
    v.cutoffEnd = v.cutoff;
    // A cutoff of 0 means no filter, as a given one is at least 20. It is tested first, so Number
    // is not called and only the warning below appears.
    if (t.get("cutoff_end") &&
        (v.cutoff == 0 || !Number(t, "cutoff_end", v.cutoffEnd, 20, kMaxFreq, source))) {
        if (v.cutoff == 0) log::Warn(Where(source, "\"cutoff_end\" needs a \"cutoff\""));
        return false;
    }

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
    // Without a "duration" each note fills its step; with one, notes can overlap or leave gaps.
    float noteLength = t.get("duration") ? v.duration : step;
    std::vector<float> chord;
    for (size_t i = 0; i < notes->size(); ++i) {
        auto name = (*notes)[i].value<std::string>();
        if (!name) {
            log::Warn(Where(source, "notes are names such as \"C4\" or \"-\" for a rest"));
            return false;
        }
        // A rest adds no voice, but its index still counts, so later notes keep their place in
        // time.
        if (*name == "-") continue;
        int hold = 1;
        if (!NoteToken(*name, chord, hold, source)) return false;
        for (float hz : chord) {
            // `out` already holds the voices of earlier tables, and they count towards the limit.
            if (out.size() >= SoundSynth::kMaxVoices) {
                log::Warn(Where(source, "too many notes"));
                return false;
            }
            SynthVoice n = v;
            // The start follows from the index alone; holding a note lengthens it without delaying
            // the next entry. With step 0.25 and no duration, "C4*2" at index 2 starts 0.5 s after
            // the voice's start and lasts 0.25 + 0.25 = 0.5 s.
            n.start = v.start + step * static_cast<float>(i);
            n.duration = noteLength + step * static_cast<float>(hold - 1);
            // A sweep given with the notes bends each note by the same ratio (a kick drum).
            n.freq = hz;
            // With freq 200 and freq_end 50 the ratio is 0.25, so a note at 440 Hz falls to 110
            // Hz.
            n.freqEnd = hz * (v.freqEnd / v.freq);
            out.push_back(n);
        }
    }
    return true;
}

// A small deterministic generator: loading a sound must not draw from the game's random
// stream (a seeded run replays exactly).
struct Noise {
    // Must not be 0: shifts and xors would then give 0 for ever.
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on 0,
        // giving -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

}  // namespace

// A given length wins, even when it cuts voices short or leaves silence after them. Otherwise the
// latest end counts: voices at 0 for 0.5 s and at 0.3 for 0.4 s give 0.7 s.
float SoundDesc::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const SynthVoice& v : voices) end = std::max(end, v.start + v.duration);
    return end;
}

// Reads a letter in either case, an optional # or b, and one octave digit from 0 to 8. Pitch is
// counted in semitones from A4 = 440 Hz.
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
    // The digit must be the last character, so "C44" is refused. For "C#" the index is already
    // past the end, and the first test stops before reading it.
    if (i != note.size() - 1 || note[i] < '0' || note[i] > '8') return std::nullopt;
    int octave = note[i] - '0';
    // Octaves start at C, and A lies 9 semitones above it. C4 gives 0 + 0 - 9 = -9, about 261.6
    // Hz; Cb4 gives -10, the same as B3.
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
    // A name is optional here; LoadResource falls back to the file's name when it is empty.
    if (auto name = t["name"].value<std::string>()) d.name = *name;
    if (!Number(t, "volume", d.volume, 0, 1, source) ||
        !Number(t, "length", d.length, 0, kMaxSeconds, source) ||
        !Number(t, "loudness", d.loudness, -60, -1, source) ||
        !Number(t, "echo_delay", d.echoDelay, 0.01f, 2, source) ||
        !Number(t, "echo_feedback", d.echoFeedback, 0, 0.9f, source) ||
        !Number(t, "echo_mix", d.echoMix, 0, 1, source) || !Flag(t, "loop", d.loop, source))
        return std::nullopt;
    // Render folds the tail at the loop's length, so the repeat point has to be stated and is not
    // derived from the voices.
    if (d.loop && d.length <= 0) {
        log::Warn(Where(source, "a \"loop\" needs its \"length\""));
        return std::nullopt;
    }
    if (d.echoMix > 0 && d.echoDelay <= 0) {
        log::Warn(Where(source, "\"echo_mix\" needs an \"echo_delay\""));
        return std::nullopt;
    }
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
    // Notes that are all rests pass ParseVoice but leave no voices; they are caught here.
    if (d.voices.empty() || d.Duration() <= 0 || d.Duration() > kMaxSeconds) {
        log::Warn(Where(source, "the sound must last between 0 and " +
                                    std::to_string(static_cast<int>(kMaxSeconds)) + " seconds"));
        return std::nullopt;
    }
    return d;
}

namespace {

constexpr size_t kWindow = SoundSynth::kSampleRate / 10;  // 100 ms
constexpr size_t kHop = SoundSynth::kSampleRate / 100;    // 10 ms

// The loudest window's RMS of the samples (the whole when shorter than a window).
template <class T>
double LoudestRms(const std::vector<T>& x, double scale) {
    if (x.empty()) return 0;
    size_t w = std::min(kWindow, x.size());
    // With running sums, a window's energy is one subtraction, sq[at + w] - sq[at], however long
    // the window is.
    std::vector<double> sq(x.size() + 1, 0.0);  // prefix sums of squares
    for (size_t i = 0; i < x.size(); ++i) {
        double v = double(x[i]) * scale;
        sq[i + 1] = sq[i] + v * v;
    }
    double best = 0;
    for (size_t at = 0; at + w <= x.size(); at += kHop)
        best = std::max(best, (sq[at + w] - sq[at]) / double(w));
    // The hops can step past the last full window, so the one ending at the final sample is
    // measured separately.
    best = std::max(best, (sq[x.size()] - sq[x.size() - w]) / double(w));
    return std::sqrt(best);
}

// Correction of a jump of -2 at phase 0 (polyBLEP): takes the alias out of the edge.
double Blep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Adds one voice to `mix` without clearing what is there. Each unison copy runs its own oscillator
// and filter, sample by sample: pitch, waveform, filter, then envelope. `noise` is a copy, so
// drawing from it leaves other voices unaffected.
void RenderVoice(const SynthVoice& v, std::vector<float>& mix, Noise noise) {
    const double rate = SoundSynth::kSampleRate;
    size_t first = static_cast<size_t>(std::llround(v.start * rate));
    size_t count = static_cast<size_t>(std::llround(v.duration * rate));
    // Envelope ramps share the voice's length when they would not fit.
    float attack = v.attack, decay = v.decay;
    if (attack + decay > v.duration && attack + decay > 0) {
        // Both ramps shrink by the same factor: 0.3 s of attack and 0.3 s of decay in a 0.3 s
        // voice become 0.15 s each.
        float k = v.duration / (attack + decay);
        attack *= k;
        decay *= k;
    }
    const int copies = std::clamp(v.unison, 1, 4);
    // Copies with unrelated phases add in power, not amplitude, so dividing by the square root
    // keeps the level about even: four copies play at half volume each.
    const double copyLevel = v.volume / std::sqrt(double(copies));
    const bool sweep = v.freqEnd != v.freq;
    // Kept as a logarithm so the loop can scale it by progress: a sweep from 400 to 100 Hz passes
    // 200 Hz halfway.
    const double sweepLog = sweep ? std::log(double(v.freqEnd) / v.freq) : 0;
    const bool filtered = v.cutoff > 0;
    const bool cutoffSweeps = filtered && v.cutoffEnd > 0 && v.cutoffEnd != v.cutoff;
    for (int c = 0; c < copies; ++c) {
        // `detune` is the whole spread in cents: 20 over three copies gives -10, 0 and 10. A
        // single copy is handled apart, as copies - 1 would divide by zero.
        double cents = copies == 1 ? 0 : v.detune * (double(c) / (copies - 1) - 0.5);
        double ratio = std::pow(2.0, cents / 1200.0);
        // Copies start at spread phases, so they do not sum into one loud click.
        double phase = copies == 1 ? 0 : (noise.Next() + 1) * 0.5;
        float held = noise.Next();
        double y1 = 0, y2 = 0, a = 0;
        // Stops at the end of the mix as well, so a voice that outlasts a given length is cut
        // there.
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            float t = static_cast<float>(i / rate);
            double along = v.duration > 0 ? t / v.duration : 0;
            // Pitch sweeps evenly in musical steps (exponentially in Hz).
            double hz = v.freq * ratio;
            if (sweep) hz *= std::exp(sweepLog * along);
            if (v.vibrato > 0)
                hz *= std::exp2(v.vibrato / 12.0 * std::sin(kTau * v.vibratoRate * t));
            double dt = hz / rate;
            // Phase is accumulated rather than computed from time, so a changing frequency bends
            // the wave without a jump.
            phase += dt;
            if (phase >= 1) {
                phase -= std::floor(phase);
                held = noise.Next();  // noise: a new level each period, so freq sets its colour
            }
            double p = phase;
            double s = 0;
            switch (v.wave) {
                case Waveform::Sine:
                    s = std::sin(kTau * p);
                    break;
                case Waveform::Square:
                    s = p < v.duty ? 1.0 : -1.0;
                    if (v.bandlimited) {
                        s += Blep(p, dt);
                        // The falling edge lies at phase `duty`, so the phase is shifted to put it
                        // at 0: duty 0.25 at p 0.25 gives 0. It falls where the other edge rises,
                        // hence the opposite sign.
                        s -= Blep(std::fmod(p + 1 - v.duty, 1.0), dt);
                    }
                    break;
                case Waveform::Saw:
                    s = 2 * p - 1;
                    if (v.bandlimited) s -= Blep(p, dt);
                    break;
                case Waveform::Triangle:
                    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back down.
                    s = 1 - 4 * std::fabs(p - 0.5);
                    break;
                case Waveform::Noise:
                    s = held;
                    break;
            }
            if (filtered) {
                // Recomputed only every 16 samples to save the exponentials. Sample 0 qualifies,
                // so `a` is set before its first use.
                if (i % 16 == 0) {
                    double fc = v.cutoff;
                    if (cutoffSweeps) fc *= std::pow(double(v.cutoffEnd) / v.cutoff, along);
                    // The cap at 0.45 of the sample rate keeps the cutoff below half the rate.
                    a = std::exp(-kTau * std::min(fc, rate * 0.45) / rate);
                }
                // Two one-pole low-pass stages in series, the second fed by the first, fall off
                // more steeply than one.
                y1 = (1 - a) * s + a * y1;
                y2 = (1 - a) * y1 + a * y2;
                s = y2;
            }
            double env = 1;
            if (attack > 0 && t < attack) env = t / attack;
            float left = v.duration - t;
            if (decay > 0 && left < decay)
                env = std::min(env, double(std::max(0.0f, left / decay)));
            // An exponential fall on top of the ramps: after `drop` seconds about 37% of the level
            // is left, after twice that about 14%.
            if (v.drop > 0) env *= std::exp(-t / v.drop);
            mix[first + i] += static_cast<float>(s * env * copyLevel);
        }
    }
}

// Seconds after the last voice's end that an echo still rings (down to 1/1000).
float EchoTail(const SoundDesc& d) {
    if (d.echoMix <= 0 || d.echoDelay <= 0) return 0;
    // Handled apart because log(0) has no finite value; with so little feedback only the first
    // echo matters.
    if (d.echoFeedback <= 0.001f) return d.echoDelay;
    // Counts the repeats until feedback^n reaches 0.001: with 0.5 that is 10, and a delay of 0.2 s
    // then rings for 0.2 × 11 = 2.2 s.
    float repeats = std::ceil(std::log(0.001f) / std::log(d.echoFeedback));
    return std::min(d.echoDelay * (repeats + 1), SoundSynth::kMaxSeconds);
}

}  // namespace

// The loudest window's level in decibels relative to full scale: an RMS of 0.5 gives about -6.
// Silence gives minus infinity, as zero has no logarithm.
float SoundSynth::Loudness(const AudioClip& clip) {
    double rms = LoudestRms(clip.samples, 1.0 / 32767);
    return rms > 0 ? static_cast<float>(20 * std::log10(rms)) : -INFINITY;
}

// The order of the stages matters: echo needs the finished mix, folding needs the echo's tail, and
// the level is measured last, on what will be heard. Without a loop the buffer ends at the sound's
// duration, and echoes beyond it are cut.
std::shared_ptr<AudioClip> SoundSynth::Render(const SoundDesc& desc) {
    const double rate = kSampleRate;
    const float seconds = std::min(desc.Duration(), kMaxSeconds);
    // Whole samples: the nearest count, so float noise in the times adds no stray sample.
    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    // A loop renders what rings past its end too, then folds it onto the start.
    size_t total = frames;
    if (desc.loop) {
        float end = 0;
        for (const SynthVoice& v : desc.voices) end = std::max(end, v.start + v.duration);
        // The larger of the two, because a loop's length may exceed the point where its voices and
        // echo end.
        total = std::max(frames, static_cast<size_t>(std::llround((end + EchoTail(desc)) * rate)));
    }
    std::vector<float> mix(total, 0.0f);

    uint32_t seed = 0x9E3779B9u;
    // Each voice gets a different seed, so two noise voices do not produce the same sequence and
    // simply double up.
    for (const SynthVoice& v : desc.voices) RenderVoice(v, mix, Noise{seed += 0x6D2B79F5u});

    if (desc.echoMix > 0 && desc.echoDelay > 0) {
        size_t d = static_cast<size_t>(std::llround(desc.echoDelay * rate));
        // Echoes build up in their own buffer, so the dry signal is still unchanged when it is
        // read. With feedback 0.5 a single sample of 1 returns as 1, 0.5 and 0.25 after one, two
        // and three delays.
        std::vector<float> wet(mix.size(), 0.0f);
        for (size_t n = d; n < mix.size(); ++n)
            wet[n] = mix[n - d] + desc.echoFeedback * wet[n - d];
        for (size_t n = 0; n < mix.size(); ++n) mix[n] += desc.echoMix * wet[n];
    }
    if (desc.loop && frames > 0) {
        // The remainder also handles tails longer than a whole loop: with 1000 frames, samples
        // 1005 and 2005 both land on 5.
        for (size_t n = frames; n < mix.size(); ++n) mix[n % frames] += mix[n];
        mix.resize(frames);
    }

    double gain = desc.volume;
    // A loudness below 0 replaces `volume` altogether. For -20 the target RMS is 0.1: a mix at RMS
    // 0.25 and peak 0.8 gets gain 0.4, while a peak of 5 would limit it to 0.97 / 5 = 0.194. An
    // RMS above 0 implies a peak above 0, so neither division meets a zero.
    if (desc.loudness < 0) {
        double rms = LoudestRms(mix, 1.0);
        float peak = 0;
        for (float s : mix) peak = std::max(peak, std::fabs(s));
        // The level asked for, unless that would clip: then as loud as it goes.
        gain = rms > 0 ? std::min(std::pow(10.0, desc.loudness / 20.0) / rms, 0.97 / peak) : 0;
    }
    std::vector<int16_t> pcm(frames);
    for (size_t i = 0; i < frames; ++i) {
        // With `volume` as the gain, summed voices can exceed 1; clamping keeps the conversion
        // inside the 16-bit range, at the price of flattened peaks.
        float s = std::clamp(static_cast<float>(mix[i] * gain), -1.0f, 1.0f);
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767));
    }
    auto clip = AudioClip::FromSamples(desc.name, std::move(pcm), kSampleRate, 1);
    return clip;
}

std::shared_ptr<AudioClip> SoundSynth::LoadResource(std::string_view path) {
    constexpr std::string_view kFolder = "Sounds/";
    // Paths outside the folder return null without a warning; the warnings are for names that do
    // claim to be sounds.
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
    // Parse has already logged the reason, so nothing is added here.
    if (!desc) return nullptr;
    if (desc->name.empty()) desc->name = std::string(name);
    return Render(*desc);
}

}  // namespace platform
