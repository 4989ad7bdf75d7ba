#pragma once
// Password hashes, secure codes, tokens and ids (libsodium).
//
// Passwords are kept only as Argon2id hashes in libsodium's string form (algorithm,
// cost and salt inside). Hashing is costly in time and memory on purpose, so at most
// maxParallel hashes run at once; the others wait their turn.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

struct HashCost {
    uint64_t opsLimit = 2;            // Argon2id passes (libsodium's interactive level)
    size_t memLimitBytes = 64 << 20;  // 64 MiB (interactive level)
    int maxParallel = 4;              // hashes at once
};

class PasswordHasher {
  public:
    explicit PasswordHasher(HashCost cost);
    // Throws std::runtime_error when libsodium cannot hash (out of memory).
    std::string Hash(std::string_view password);
    bool Verify(std::string_view hash, std::string_view password);
    // Spends what a Verify costs, so a login for an unknown account takes as long as
    // one with a wrong password.
    void Burn(std::string_view password);

  private:
    class Turn;
    HashCost cost_;
    std::mutex mutex_;
    std::condition_variable freed_;
    int running_ = 0;
    std::string dummy_;
};

// Call once before any of these (sodium_init); false when libsodium cannot start.
bool InitSecurity();
// count random bytes as lower-case hex.
std::string RandomHex(size_t bytes);
// count random decimal digits (the first may be 0).
std::string RandomDigits(size_t count);
// A uniform number in [lo, hi].
int64_t RandomBetween(int64_t lo, int64_t hi);
// Keyed BLAKE2b of text as hex; key is any text (hashed to the key size).
std::string KeyedHash(std::string_view key, std::string_view text);
// Comparison that takes the same time wherever the texts differ.
bool SameText(std::string_view a, std::string_view b);

}  // namespace server
