#include "platform/crypto/AES.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/crypto/Crypto.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"

namespace platform {
namespace {

// Derived keys by (password, salt). The game uses one or two; the bound only keeps
// a caller with ever-new passwords from growing it without end.
constexpr std::size_t kMaxCachedKeys = 8;

std::mutex gCacheMutex;
std::map<std::pair<std::string, std::string>, Bytes> gKeys;

const platform::ClassState::Registrar kReset("AES", [] {
    std::lock_guard lock(gCacheMutex);
    gKeys.clear();
});

Bytes DerivedKey(std::string_view password, std::string_view salt) {
    if (salt.empty()) throw CryptoError("save salt not set");
    std::pair<std::string, std::string> id{std::string(password), std::string(salt)};
    {
        std::lock_guard lock(gCacheMutex);
        if (auto it = gKeys.find(id); it != gKeys.end()) return it->second;
    }
    // Derived outside the lock: two first calls at once both derive, harmlessly.
    Bytes key = Crypto::Pbkdf2HmacSha1(Crypto::ToBytes(password), Crypto::ToBytes(salt),
                                       AES::kIterations, AES::kKeySize / 8);
    std::lock_guard lock(gCacheMutex);
    if (gKeys.size() >= kMaxCachedKeys) gKeys.clear();
    gKeys.emplace(std::move(id), key);
    return key;
}

}  // namespace

std::string AES::Encrypt(std::string_view plain, std::string_view password) {
    return Encrypt(plain, password, Config::GetString("save.salt"), Config::GetString("save.iv"));
}

std::string AES::Decrypt(std::string_view cipher, std::string_view password) {
    return Decrypt(cipher, password, Config::GetString("save.salt"), Config::GetString("save.iv"));
}

std::string AES::Encrypt(std::string_view plain, std::string_view password, std::string_view salt,
                         std::string_view iv) {
    const Bytes key = DerivedKey(password, salt);
    // The text is encrypted where it lies (a whole profile is megabytes).
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    return Crypto::Base64Encode(
        Crypto::AesCbcEncrypt(bytes, key, Crypto::ToBytes(iv), AesPadding::Zero));
}

std::string AES::Decrypt(std::string_view cipher, std::string_view password, std::string_view salt,
                         std::string_view iv) {
    const Bytes key = DerivedKey(password, salt);
    // Trailing 0x00 bytes are exactly the trailing U+0000 characters in UTF-8.
    return Crypto::ToText(Crypto::AesCbcDecrypt(Crypto::Base64Decode(cipher), key,
                                                Crypto::ToBytes(iv), AesPadding::Zero));
}

}  // namespace platform
