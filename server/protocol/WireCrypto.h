#pragma once
// The wire's ciphers for the server's hot path: the same algorithms as the game's
// helpers (AES-128-CBC with PKCS#7 and Base64, MD5 in upper-case hex, RSA PKCS#1 v1.5),
// with the algorithms fetched and the private key parsed once. OpenSSL 3 looks an
// algorithm up under a global lock on every implicit use, which under hundreds of
// parallel requests costs more than the cryptography itself.
//
// All functions may be called from any thread. Failures throw platform::CryptoError.

#include <memory>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace server {

class WireCrypto {
  public:
    // Base64 ciphertext of plain under key and iv (16 bytes each).
    static std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv);
    static std::string Decrypt(std::string_view base64, std::string_view key, std::string_view iv);
    // MD5 as 32 upper-case hex digits, with the game's rule for non-ASCII text.
    static std::string Md5Hex(std::string_view text);

    using PrivateKey = std::shared_ptr<evp_pkey_st>;
    // Null when the text is no private key in PEM form.
    static PrivateKey ParsePrivateKey(const std::string& pem);
    static std::string RsaDecrypt(std::string_view cipher, const PrivateKey& key);
};

}  // namespace server
