#pragma once
// One backend per fuzz process for the server's request readers: a scratch SQLite
// database migrated and seeded, the development keys of a scratch data dir, cheap
// password hashing, and the request handlers of HttpService (no socket).

#include <cstdint>
#include <string>

#include "server/HttpService.h"

namespace fuzzsupport {

struct ServerFuzz {
    server::HttpService* http = nullptr;
    server::SealedKeys keys;
    std::string publicKeyXml;
    std::string accountId;  // a registered account, so handlers get past the id check
};

// Made on first call.
ServerFuzz& Server();

// A sealed request of params (any text) under the fuzz server's keys, as the game
// makes them: request_data, s-encode-rsa, s-encode-sign, s-encode-timestamp.
struct SealedParts {
    std::string requestData, rsa, sign, stamp;
};
SealedParts Seal(const std::string& params);

}  // namespace fuzzsupport
