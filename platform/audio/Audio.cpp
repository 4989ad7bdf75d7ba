/*
 * Keeps one back end and one master volume for the process and connects sound clips to the
 * resource loader. The back end starts silent, so Backend() has an object to return before Init;
 * Init then tries to swap in the mixer, and Shutdown puts silence back. Sources reach both values
 * through the static accessors. A class-state reset returns the volume to 1 and leaves the device
 * open.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"

namespace platform {
namespace {

struct State {
    // The device belongs to the process: it survives class-state resets.
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    float master = 1;
};

// Never destroyed: sources freed at exit still stop their voices here. Audio::Shutdown
// closes the device.
State& S() {
    static State& s = *new State;
    return s;
}

const ClassState::Registrar kReset("platform::Audio", [] { S().master = 1; });

}  // namespace

void Audio::Init(const AudioDef& def) {
    // Registered before the headless return, so clips still load, and have their lengths, when no
    // device is wanted.
    RegisterClipLoader();
    if (def.headless) {
        S().backend = std::make_unique<SilentAudioBackend>();
        return;
    }
    if (S().backend->audible()) return;  // already open
    // Open gives null on failure; the back end already in place then stays.
    if (auto mixer = MixerAudioBackend::Open(def)) S().backend = std::move(mixer);
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void Audio::Shutdown() {
    S().backend = std::make_unique<SilentAudioBackend>();
}

AudioBackend& Audio::Backend() {
    return *S().backend;
}

float Audio::masterVolume() {
    return S().master;
}

void Audio::SetMasterVolume(float volume) {
    S().master = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::RegisterClipLoader() {
    Resources::SetLoader<AudioClip>(
        [](std::string_view path) { return SoundSynth::LoadResource(path); },
        [](std::string_view folder) {
            std::vector<std::string> out;
            // Asks whether "Sounds/" begins with `folder`: "" and "Sounds/" list the sounds,
            // "Music/" gives an empty list.
            if (std::string_view("Sounds/").rfind(folder, 0) != 0) return out;
            std::error_code ec;
            for (auto& entry :
                 std::filesystem::directory_iterator(Paths::AssetsDir() / "sounds", ec)) {
                if (entry.path().extension() == ".toml")
                    out.push_back("Sounds/" + entry.path().stem().string());
            }
            // Directory order is unspecified; sorting makes the list the same on every machine.
            std::sort(out.begin(), out.end());
            return out;
        });
}

}  // namespace platform
