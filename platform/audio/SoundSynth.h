#pragma once
// Our sound effects are synthesised, not recorded. A description (assets/sounds/*.toml)
// lists voices; each voice is a waveform with a pitch sweep and an attack/decay envelope,
// or a run of notes (an arpeggio, a bass line):
//
//   name = "hit"              # optional; the file name otherwise
//   volume = 0.8              # 0..1 for the whole sound
//   [[voice]]
//   wave = "noise"            # sine | square | saw | triangle | noise
//   start = 0.0               # seconds
//   duration = 0.12           # seconds
//   freq = 600                # Hz at the start
//   freq_end = 120            # Hz at the end (a sweep); default freq
//   attack = 0.005            # seconds up to full level
//   decay = 0.1               # seconds of fade at the end
//   volume = 1.0
//   duty = 0.5                # square only: fraction of the period high
//   notes = ["C4", "E4", "-"] # instead of freq: one note per `step` seconds, "-" rests
//   step = 0.15
//
// The clip is as long as `length` when given, else up to the end of the last voice.
// Anything malformed is logged and yields no clip.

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
};

struct SoundDesc {
    std::string name{};
    float volume = 1;
    float length = 0;  // seconds; 0: up to the last voice's end
    std::vector<SynthVoice> voices{};
    // Seconds the rendered clip lasts.
    float Duration() const;
};

class SoundSynth {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxSeconds = 60;  // longer descriptions are refused

    // Parses a description; nullopt (and a log line naming `source`) when malformed.
    static std::optional<SoundDesc> Parse(std::string_view toml, std::string_view source);
    // Mono 16-bit PCM at kSampleRate.
    static std::shared_ptr<AudioClip> Render(const SoundDesc& desc);
    // "Sounds/hit" → assets/sounds/hit.toml rendered; nullptr when absent or malformed.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
    // Hz of a note name such as "A4", "C#5", "Bb3"; nullopt when not a note.
    static std::optional<float> NoteFrequency(std::string_view note);
};

}  // namespace platform
