#pragma once
// Global audio state: the back end and the master volume (there is no listener object).
//
// Call Audio::Init once at start-up. Headless, or when no audio device opens, sound goes
// to a silent back end that keeps the timing. Init also registers the loader of
// AudioClip resources: "Sounds/<name>" is synthesised from assets/sounds/<name>.toml.
// Main thread only.

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

struct AudioDef {
    bool headless = false;  // true: never open a device
    int frequency = 44100;  // device frames per second
    int mixChannels = 32;   // sounds that can play at once
};

class Audio {
  public:
    static void Init(const AudioDef& def = {});
    static void Shutdown();
    // The back end in use; the silent one before Init.
    static AudioBackend& Backend();
    static bool audible() { return Backend().audible(); }
    // Puts a back end in place (tests record what reaches it). Shutdown returns to silence.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    // Multiplies every source's volume. 0..1, default 1.
    static float masterVolume();
    static void SetMasterVolume(float volume);
    // Registers the "Sounds/<name>" loader (Init does this; tests may call it alone).
    static void RegisterClipLoader();
};

}  // namespace platform
