#include "server/Security.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace server {

class PasswordHasher::Turn {
  public:
    explicit Turn(PasswordHasher& h) : h_(h) {
        std::unique_lock lock(h_.mutex_);
        h_.freed_.wait(lock, [&] { return h_.running_ < std::max(1, h_.cost_.maxParallel); });
        ++h_.running_;
    }
    ~Turn() {
        std::lock_guard lock(h_.mutex_);
        --h_.running_;
        h_.freed_.notify_one();
    }

  private:
    PasswordHasher& h_;
};

PasswordHasher::PasswordHasher(HashCost cost) : cost_(cost) {
    if (cost_.opsLimit < crypto_pwhash_OPSLIMIT_MIN) cost_.opsLimit = crypto_pwhash_OPSLIMIT_MIN;
    if (cost_.memLimitBytes < crypto_pwhash_MEMLIMIT_MIN)
        cost_.memLimitBytes = crypto_pwhash_MEMLIMIT_MIN;
    dummy_ = Hash(RandomHex(16));
}

std::string PasswordHasher::Hash(std::string_view password) {
    Turn turn(*this);
    std::vector<char> out(crypto_pwhash_STRBYTES);
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), cost_.opsLimit,
                              cost_.memLimitBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing failed (out of memory)");
    return std::string(out.data());
}

bool PasswordHasher::Verify(std::string_view hash, std::string_view password) {
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    std::string h(hash);
    Turn turn(*this);
    return crypto_pwhash_str_verify(h.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::Burn(std::string_view password) {
    Verify(dummy_, password);
}

bool InitSecurity() {
    return sodium_init() >= 0;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string out(bytes * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), raw.data(), raw.size());
    out.pop_back();
    return out;
}

std::string RandomDigits(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += static_cast<char>('0' + randombytes_uniform(10));
    return out;
}

int64_t RandomBetween(int64_t lo, int64_t hi) {
    uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    uint64_t r = 0;
    if (span <= UINT32_MAX) {
        r = randombytes_uniform(static_cast<uint32_t>(span));
    } else {
        randombytes_buf(&r, sizeof r);
        r %= span;
    }
    return lo + static_cast<int64_t>(r);
}

std::string KeyedHash(std::string_view key, std::string_view text) {
    unsigned char k[crypto_generichash_KEYBYTES];
    crypto_generichash(k, sizeof k, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                       nullptr, 0);
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), k, sizeof k);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
