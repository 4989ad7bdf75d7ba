#pragma once
// The transport cipher of the request layer: AES-128-CBC with PKCS#7 padding,
// key and IV given as text (their UTF-8 bytes, 16 each), ciphertext as Base64.
//
// The two-argument forms use the transport key: the one given to SetTransportKey,
// else the setting "net.transport_key". With neither they throw CryptoError
// "transport key not set". Every failure (bad Base64, wrong key or IV length, a
// ciphertext that is not whole blocks, bad padding) throws CryptoError.

#include <string>
#include <string_view>

namespace platform {

class AESHelper {
  public:
    static std::string Encrypt(std::string_view str, std::string_view key, std::string_view iv);
    static std::string Encrypt(std::string_view str, std::string_view iv);
    static std::string Decrypt(std::string_view str, std::string_view key, std::string_view iv);
    static std::string Decrypt(std::string_view str, std::string_view iv);

    // keyLength characters drawn uniformly from A-Z, a-z, 0-9 with the system's secure
    // random generator, so no two requests share an IV by accident. Empty when
    // keyLength <= 0. The wire uses 16.
    static std::string GenerateIV(int keyLength);

    // Overrides the setting for this process (empty: back to the setting).
    static void SetTransportKey(std::string_view key);
};

}  // namespace platform
