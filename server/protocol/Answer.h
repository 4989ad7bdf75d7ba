#pragma once
// What a backend operation answers, before it is written as an envelope: the plain
// path's JSON envelope or the sealed path's ApiResp with the payload encrypted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/protocol/ResultCodes.h"

struct evp_pkey_st;

namespace server {

struct Answer {
    int code = codes::kOk;
    std::string message;              // shown to the player by the game: plain English, no values
    nlohmann::ordered_json data;      // the payload; null sends none
    std::optional<int64_t> goldCoin;  // the account envelope's coin balance, when set
    int httpStatus = 200;

    static Answer Ok(nlohmann::ordered_json data = nullptr) {
        Answer a;
        a.data = std::move(data);
        return a;
    }
    static Answer Error(int code, std::string message, int httpStatus = 200) {
        Answer a;
        a.code = code;
        a.message = std::move(message);
        a.httpStatus = httpStatus;
        return a;
    }
    bool ok() const { return code == codes::kOk; }
};

// {"code":..,"message":..,"description":"","timestamp":ms[,"goldCoin":n][,"data":..]}
std::string EncodePlain(const Answer& a, int64_t nowMillis);

struct SealedKeys {
    std::string privateKeyPem;  // opens the IV of each request
    // privateKeyPem parsed (WireCrypto::ParsePrivateKey); parsed on first use when null.
    std::shared_ptr<evp_pkey_st> privateKey;
    std::string transportKey;  // AES-128 key of request and answer payloads
    std::string responseIv;    // IV of every answer payload
    std::string signKey;       // signing constant of requests
};

// ApiResp: {"code":..,"message":..,"description":"","timestamp":ms[,"data":Base64]} with
// the payload's JSON text encrypted under the transport key and the response IV.
std::string EncodeSealed(const Answer& a, const SealedKeys& keys, int64_t nowMillis);

}  // namespace server
