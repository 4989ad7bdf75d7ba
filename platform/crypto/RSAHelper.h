#pragma once
// RSA for the per-request IV: PKCS#1 v1.5 public-key encryption with the server's
// key in the XML key-value form
//   <RSAKeyValue><Modulus>Base64</Modulus><Exponent>Base64</Exponent></RSAKeyValue>

#include <string>
#include <string_view>

namespace platform {

class RSAHelper {
  public:
    // Base64 of the ciphertext of data's UTF-8 bytes (88 characters for a 512-bit
    // key). Throws CryptoError for a key that does not parse or data longer than
    // the key allows (modulus bytes - 11).
    static std::string Encrypt(std::string_view data, std::string_view xmlPublicKey);
};

}  // namespace platform
