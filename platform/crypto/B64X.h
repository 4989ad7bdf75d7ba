#pragma once
// The XOR scrambler of the save store: repeating-key XOR over the UTF-8 bytes,
// then Base64.
//
// Encode / Decode use the scramble key: the 16 bytes of a random version-4 UUID,
// made on first use and kept until the process ends. A value encoded in one process
// does not decode in the next, so they serve only for values held in memory; what
// is stored goes through AES.

#include <string>
#include <string_view>

namespace platform {

class B64X {
  public:
    static std::string Encode(std::string_view text);
    // Throws CryptoError for malformed Base64.
    static std::string Decode(std::string_view text);

    // The same with the UTF-8 bytes of key, which must not be empty (CryptoError).
    static std::string Encrypt(std::string_view text, std::string_view key);
    static std::string Decrypt(std::string_view text, std::string_view key);
};

}  // namespace platform
