#pragma once
// Our sound effects and music are synthesised, not recorded. A description
// (assets/sounds/*.toml) lists voices; each voice is a waveform with a pitch sweep,
// an attack/decay envelope and optional colour (filter, vibrato, unison), or a run of
// notes (an arpeggio, a bass line, chords):
//
//   name = "hit"              # optional; the file name otherwise
//   volume = 0.8              # 0..1 for the whole sound
//   loudness = -18            # instead of volume: dBFS of the loudest 100 ms (RMS)
//   length = 8.0              # seconds; default: up to the end of the last voice
//   loop = true               # music: what rings past `length` wraps to the start,
//                             # so the clip repeats without a seam (needs `length`)
//   echo_delay = 0.3          # seconds; an echo line on the whole sound
//   echo_feedback = 0.35      # 0..0.9 of each repeat fed back
//   echo_mix = 0.25           # 0..1 of the echo added to the dry sound
//   [[voice]]
//   wave = "noise"            # sine | square | saw | triangle | noise
//   start = 0.0               # seconds
//   duration = 0.12           # seconds
//   freq = 600                # Hz at the start
//   freq_end = 120            # Hz at the end (a sweep); default freq. With notes,
//                             # each note bends by the ratio freq_end / freq
//   attack = 0.005            # seconds up to full level
//   decay = 0.1               # seconds of fade at the end
//   drop = 0.2                # seconds: the level falls as exp(-t / drop) (a pluck)
//   volume = 1.0
//   duty = 0.5                # square only: fraction of the period high
//   bandlimited = true        # square and saw without aliasing (softer, rounder)
//   cutoff = 2000             # Hz, a two-pole low-pass; cutoff_end sweeps it
//   vibrato = 0.2             # semitones of pitch wobble at vibrato_rate Hz (default 5)
//   unison = 2                # 1..4 copies spread over `detune` cents (a chorus)
//   notes = ["C4", "E4*2", "C4+E4+G4", "-"]
//                             # instead of freq: one note per `step` seconds; "*n"
//                             # holds it n steps, "+" stacks a chord, "-" rests
//   step = 0.15
//
// The clip is as long as `length` when given, else up to the end of the last voice.
// Anything malformed is logged and yields no clip. Rendering never touches the
// game's random stream and may run on any thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float start = 0;        // seconds
    float duration = 0.1f;  // seconds
    float freq = 440;       // Hz
    float freqEnd = 440;    // Hz
    float attack = 0.005f;  // seconds
    float decay = 0.05f;    // seconds
    float volume = 1;
    float duty = 0.5f;
    float drop = 0;  // seconds of exponential fall; 0: none
    bool bandlimited = false;
    float cutoff = 0;       // Hz; 0: no filter
    float cutoffEnd = 0;    // Hz at the end; 0: cutoff
    float vibrato = 0;      // semitones
    float vibratoRate = 5;  // Hz
    int unison = 1;         // 1..4
    float detune = 0;       // cents between the outermost copies
};

struct SoundDesc {
    std::string name{};
    float volume = 1;
    float length = 0;  // seconds; 0: up to the last voice's end
    std::vector<SynthVoice> voices{};
    bool loop = false;
    float loudness = 0;  // dBFS of the loudest 100 ms; 0: use volume
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    // Seconds the rendered clip lasts.
    float Duration() const;
};

class SoundSynth {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxSeconds = 60;    // longer descriptions are refused
    static constexpr size_t kMaxVoices = 8192;  // notes included

    // Parses a description; nullopt (and a log line naming `source`) when malformed.
    static std::optional<SoundDesc> Parse(std::string_view toml, std::string_view source);
    // Mono 16-bit PCM at kSampleRate.
    static std::shared_ptr<AudioClip> Render(const SoundDesc& desc);
    // "Sounds/hit" → assets/sounds/hit.toml rendered; nullptr when absent or malformed.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
    // The loudest 100 ms window's RMS of a clip, dBFS (-inf for silence): how loud
    // a sound feels, used to balance them.
    static float Loudness(const AudioClip& clip);
    // Hz of a note name such as "A4", "C#5", "Bb3"; nullopt when not a note.
    static std::optional<float> NoteFrequency(std::string_view note);
};

}  // namespace platform
