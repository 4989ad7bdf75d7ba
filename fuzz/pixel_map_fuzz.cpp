// A sprite pixel map (assets/sprites/*.txt).

#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzSetup.h"
#include "platform/render/PixelMap.h"

// Nothing is caught here, so an exception that leaves the parser on malformed text ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    (void)platform::PixelMap::Parse(fuzzsupport::AsText(data, size), "fuzz");
    return 0;
}
