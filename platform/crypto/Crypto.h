#pragma once
// Cryptographic primitives over OpenSSL 3 (EVP). Bytes in, bytes out; the
// game-facing helpers (AESHelper, MD5Helper, RSAHelper, AES, B64X) build on these.
//
// Every throwing function throws platform::CryptoError. All functions are
// reentrant and may be called from any thread.
//
// Index: bytes and text · AES-128-CBC · digests and key derivation · RSA ·
//        Base64 · randomness

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/CryptoError.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// How AES-CBC fills (encrypt) or reads (decrypt) the last block.
enum class AesPadding {
    Pkcs7,  // RFC 5652: always adds 1..16 bytes; decrypt checks them and throws if bad.
    Zero,   // Encrypt fills the last block with 0x00 (nothing added for whole blocks);
            // decrypt strips every trailing 0x00 and checks nothing.
    None,   // Encrypt needs whole blocks; decrypt returns every byte.
};

class Crypto {
  public:
    static constexpr std::size_t kAesBlockSize = 16;  // bytes
    static constexpr std::size_t kAesKeySize = 16;    // bytes (AES-128)

    // --- Bytes and text. Text is UTF-8; these only copy.
    static Bytes ToBytes(std::string_view text);
    static std::string ToText(ByteView bytes);
    // Two upper-case hexadecimal digits per byte, in order.
    static std::string HexUpper(ByteView bytes);

    // --- AES-128-CBC. key and iv must be 16 bytes each. Decrypt throws when the
    // ciphertext is not a whole number of blocks, and with Pkcs7 when the padding is bad.
    static Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, AesPadding padding);
    static Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, AesPadding padding);

    // --- Digests and key derivation.
    static std::array<std::uint8_t, 16> Md5(ByteView data);
    // PBKDF2 (RFC 8018) with HMAC-SHA1. iterations >= 1; length in bytes, >= 1.
    static Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations,
                                std::size_t length);

    // --- RSA, PKCS#1 v1.5 padding (RFC 8017), not OAEP.
    // The public key in the XML key-value form:
    //   <RSAKeyValue><Modulus>Base64</Modulus><Exponent>Base64</Exponent></RSAKeyValue>
    // (big-endian unsigned integers). data may be at most modulus size - 11 bytes;
    // the result is as long as the modulus.
    static Bytes RsaEncrypt(ByteView data, std::string_view xmlPublicKey);
    // Decrypts with a private key in PEM form (PKCS#8 or PKCS#1), as a test server does.
    static Bytes RsaDecrypt(ByteView cipher, std::string_view privateKeyPem);

    // --- Base64, RFC 4648 standard alphabet with '=' padding, no line breaks.
    static std::string Base64Encode(ByteView data);
    // Accepts only canonical Base64: length a multiple of 4, alphabet characters,
    // at most two '=' at the end, unused bits zero. No whitespace. Throws otherwise.
    static Bytes Base64Decode(std::string_view text);

    // --- Randomness from OpenSSL's generator (RAND_bytes); throws if it fails.
    static Bytes RandomBytes(std::size_t count);
    // The 16 bytes of a random version-4 UUID (RFC 9562), in text order.
    static std::array<std::uint8_t, 16> RandomUuidBytes();
    // The same as text: "xxxxxxxx-xxxx-4xxx-Yxxx-xxxxxxxxxxxx", lower case.
    static std::string RandomUuid();
};

}  // namespace platform
