// A sound description (assets/sounds/*.toml), parsed and, when short, rendered.

#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzSetup.h"
#include "platform/audio/SoundSynth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    auto desc = platform::SoundSynth::Parse(fuzzsupport::AsText(data, size), "fuzz");
    // Long sounds are legal but only cost time here; the parser bounds them.
    if (desc && desc->voices.size() <= 16 && desc->Duration() <= 2.0f)
        (void)platform::SoundSynth::Render(*desc);
    return 0;
}
