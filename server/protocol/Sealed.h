#pragma once
// Opening a sealed request: the form field request_data is the Base64 AES ciphertext
// of the parameters' JSON under the transport key and a per-request IV; the IV comes
// RSA-encrypted (PKCS#1 v1.5) in s-encode-rsa; s-encode-sign is the MD5 of
// K + request_data + K + s-encode-timestamp + K with the signing constant K.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/protocol/Answer.h"

namespace server {

struct SealedParts {
    std::string_view requestData;  // form field request_data
    std::string_view rsa;          // header s-encode-rsa
    std::string_view sign;         // header s-encode-sign
    std::string_view stamp;        // header s-encode-timestamp
};

// The parameters of a sealed request, a JSON object. Throws BadRequest (from
// server/protocol/Fields.h) when a part is missing, the signature is wrong, the IV
// or the payload does not decrypt, or the payload is no JSON object within the limits.
// The signature is checked first, so unsigned junk costs no RSA work.
nlohmann::json OpenSealed(const SealedParts& parts, const SealedKeys& keys);

}  // namespace server
