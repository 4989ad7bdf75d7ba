#pragma once
// The save cipher, password based: the key is PBKDF2-HMAC-SHA1 of the password
// with the save salt (1000 iterations, kKeySize / 8 bytes); the text is encrypted
// with AES-128-CBC under the save IV with zero padding, and written as Base64.
//
// Profiles written under one password, salt and IV are read only with the same
// three, so the salt and IV are settings ("save.salt", "save.iv") that must not
// change for a released build.
//
// The derived key is kept per (password, salt), so PBKDF2 runs once per process for
// the save key. Decrypt has no integrity check: a wrong password gives garbage text,
// not an error. Malformed Base64, a ciphertext that is not whole blocks, an empty
// salt or an IV that is not 16 bytes throw CryptoError.

#include <string>
#include <string_view>

namespace platform {

class AES {
  public:
    static constexpr int kKeySize = 128;      // bits
    static constexpr int kIterations = 1000;  // PBKDF2 rounds

    // With the salt and IV of the settings.
    static std::string Encrypt(std::string_view plain, std::string_view password);
    // Strips every trailing U+0000 of the plain text: zero padding cannot tell them apart.
    static std::string Decrypt(std::string_view cipher, std::string_view password);

    // With the salt and IV given (their UTF-8 bytes; the IV must be 16 bytes).
    static std::string Encrypt(std::string_view plain, std::string_view password,
                               std::string_view salt, std::string_view iv);
    static std::string Decrypt(std::string_view cipher, std::string_view password,
                               std::string_view salt, std::string_view iv);
};

}  // namespace platform
