#pragma once
// The backend's side of the request layer, for tests against HttpsTestServer: opens
// sealed requests with the development private key, checks their signature, and
// makes the answers a backend sends (encrypted payloads, envelopes).

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/HttpsTestServer.h"

namespace nettest {

using testsupport::HttpsTestServer;

// What a sealed request carried, as the backend reads it.
struct OpenedRequest {
    std::string json;  // the decrypted parameters
    std::string iv;    // the IV recovered from s-encode-rsa
    bool signatureOk = false;
    std::string error;  // why it could not be opened; empty when it could
};

OpenedRequest OpenSealed(const HttpsTestServer::Received& received);

// Base64 ciphertext of plain under the transport key and the response IV.
std::string EncryptPayload(const std::string& plain);

// {"code":code,"message":message,"data":<encrypted payload>} (data left out when
// payload is empty).
std::string SealedEnvelope(int code, const std::string& payload, const std::string& message = "");

// A backend route for sealed requests: answers 400 when the request does not open or
// its signature is wrong, else 200 with the given answer body.
HttpsTestServer::Handler SealedRoute(std::string answer);

// Drives the engine loop (which polls the HTTP client) until done holds or the
// real-time limit passes.
bool StepUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace nettest
