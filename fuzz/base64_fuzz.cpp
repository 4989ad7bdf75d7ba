// Base64 text from outside (stored options, server payloads).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/FuzzSetup.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    auto text = fuzzsupport::AsText(data, size);
    try {
        auto bytes = platform::Crypto::Base64Decode(text);
        // Only canonical text is accepted, so it must encode back to itself.
        if (platform::Crypto::Base64Encode(bytes) != text) std::abort();
    } catch (const platform::CryptoError&) {
    }
    return 0;
}
