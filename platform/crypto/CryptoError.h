#pragma once
// Thrown by the crypto helpers for bad input (malformed Base64, wrong key length,
// bad padding, a key that does not parse) and for library failures. The helpers
// never log: the caller decides what the failure means. Messages never carry key
// material or plain text.

#include <stdexcept>
#include <string>

namespace platform {

class CryptoError : public std::runtime_error {
  public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
