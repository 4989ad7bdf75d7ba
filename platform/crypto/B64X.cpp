#include "platform/crypto/B64X.h"

#include "platform/crypto/Crypto.h"

namespace platform {
namespace {

// Made once, on first use. Deliberately not reset with the class state: values
// scrambled under it live in other classes' memory for the whole process.
const std::array<std::uint8_t, 16>& ScrambleKey() {
    static const std::array<std::uint8_t, 16> key = Crypto::RandomUuidBytes();
    return key;
}

void Xor(Bytes& data, ByteView key) {
    if (key.empty()) throw CryptoError("B64X: empty key");
    for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= key[i % key.size()];
}

std::string Scramble(std::string_view text, ByteView key) {
    Bytes data = Crypto::ToBytes(text);
    Xor(data, key);
    return Crypto::Base64Encode(data);
}

std::string Unscramble(std::string_view text, ByteView key) {
    Bytes data = Crypto::Base64Decode(text);
    Xor(data, key);
    return Crypto::ToText(data);
}

}  // namespace

std::string B64X::Encode(std::string_view text) {
    return Scramble(text, ScrambleKey());
}

std::string B64X::Decode(std::string_view text) {
    return Unscramble(text, ScrambleKey());
}

std::string B64X::Encrypt(std::string_view text, std::string_view key) {
    return Scramble(text, Crypto::ToBytes(key));
}

std::string B64X::Decrypt(std::string_view text, std::string_view key) {
    return Unscramble(text, Crypto::ToBytes(key));
}

}  // namespace platform
