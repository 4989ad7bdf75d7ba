/*
 * Opens a sealed request in steps that each need the one before: the sizes of the parts, the
 * signature, the IV by RSA, the payload by AES, and last the JSON. A CryptoError from the decoding
 * and decryption steps is turned into a BadRequest, so the caller sees one kind of error for a
 * request that does not open.
 */
#include "server/protocol/Sealed.h"

#include <openssl/crypto.h>

#include "platform/crypto/Crypto.h"
#include "server/protocol/Fields.h"
#include "server/protocol/Limits.h"
#include "server/protocol/WireCrypto.h"

namespace server {

nlohmann::json OpenSealed(const SealedParts& parts, const SealedKeys& keys) {
    if (parts.requestData.empty()) throw BadRequest("no request_data");
    if (parts.rsa.empty() || parts.sign.empty() || parts.stamp.empty())
        throw BadRequest("a signing header is missing");
    if (parts.stamp.size() > 20 || parts.rsa.size() > 1024 || parts.sign.size() != 32)
        throw BadRequest("a signing header is malformed");

    const std::string& k = keys.signKey;
    std::string expected =
        WireCrypto::Md5Hex(k + std::string(parts.requestData) + k + std::string(parts.stamp) + k);
    std::string given(parts.sign);
    // Md5Hex writes upper-case digits, so a signature sent in lower case is raised to match.
    for (char& c : given)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    // CRYPTO_memcmp takes the same time wherever the first difference lies. It reads as many bytes
    // of given as expected has, which is why sign was held to exactly 32 above.
    if (CRYPTO_memcmp(expected.data(), given.data(), expected.size()) != 0)
        throw BadRequest("the signature does not match");

    std::string iv, json;
    try {
        // A key parsed here is not stored, since keys is const, so leaving privateKey null costs a
        // PEM parse on each call that gets this far.
        auto key =
            keys.privateKey ? keys.privateKey : WireCrypto::ParsePrivateKey(keys.privateKeyPem);
        auto rsa = platform::Crypto::Base64Decode(parts.rsa);
        iv = WireCrypto::RsaDecrypt({reinterpret_cast<const char*>(rsa.data()), rsa.size()}, key);
        if (iv.size() != 16) throw BadRequest("the IV does not open");
        json = WireCrypto::Decrypt(parts.requestData, keys.transportKey, iv);
    } catch (const platform::CryptoError&) {
        throw BadRequest("the request does not decrypt");
    }
    nlohmann::json params = ParseJsonBody(json);
    if (!params.is_object()) throw BadRequest("the parameters are not an object");
    return params;
}

}  // namespace server
