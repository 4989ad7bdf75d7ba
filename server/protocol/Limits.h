#pragma once
// Bounds on what the backend accepts from outside. A request beyond one of them gets
// the protocol's error envelope; nothing larger is read or kept.

#include <cstddef>

namespace server::limits {

constexpr size_t kMaxBody = 64 * 1024;     // bytes of a request body
constexpr size_t kMaxHeaders = 64;         // header lines of a request
constexpr size_t kMaxHeaderBytes = 16384;  // all header names and values together
constexpr int kMaxJsonDepth = 16;          // nesting of objects and arrays
constexpr size_t kMaxEmail = 254;          // bytes (RFC 5321 path limit)
constexpr size_t kMinPassword = 6;         // characters, as the game's form checks
constexpr size_t kMaxPassword = 128;       // bytes
constexpr size_t kMaxPhone = 20;           // digits: dial code and number
constexpr size_t kMaxCode = 16;            // a secure code as typed
constexpr size_t kMaxId = 64;              // account ids, device ids, order ids
constexpr size_t kMaxShortText = 256;      // time zone, channel, platform, amount ...
constexpr size_t kMaxConfigKey = 64;
constexpr size_t kMaxConfigValue = 48 * 1024;
constexpr size_t kMaxClaimIds = 100;  // order ids in one claim

}  // namespace server::limits
