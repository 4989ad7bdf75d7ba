/*
 * Encrypts and decrypts short texts with AES-128-CBC and PKCS#7, carrying the ciphertext as
 * Base64, and makes random text IVs for it. The forms without a key fetch the transport key and
 * hand over to the forms with one, which hold no state. The key override is the only shared state,
 * and one mutex guards it. The same key and IV must be given to both directions.
 */
#include "platform/crypto/AESHelper.h"

#include <mutex>

#include "platform/crypto/Crypto.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"

namespace platform {
namespace {

std::mutex gKeyMutex;
std::string gTransportKey;

const platform::ClassState::Registrar kReset("AESHelper", [] {
    std::lock_guard lock(gKeyMutex);
    gTransportKey.clear();
});

// Returns a copy, so the caller can go on using the key after the lock is gone, even if another
// thread replaces it.
std::string TransportKey() {
    {
        // The inner scope ends the lock before the setting is read, so the mutex is never held
        // during a call into Config.
        std::lock_guard lock(gKeyMutex);
        if (!gTransportKey.empty()) return gTransportKey;
    }
    std::string key = Config::GetString("net.transport_key");
    if (key.empty()) throw CryptoError("transport key not set");
    return key;
}

constexpr std::string_view kIvAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Largest multiple of the alphabet size that fits in a byte: bytes at or above it
// are drawn again, so every character is equally likely.
constexpr unsigned kIvByteLimit = 256 / kIvAlphabet.size() * kIvAlphabet.size();

}  // namespace

std::string AESHelper::Encrypt(std::string_view str, std::string_view key, std::string_view iv) {
    return Crypto::Base64Encode(Crypto::AesCbcEncrypt(Crypto::ToBytes(str), Crypto::ToBytes(key),
                                                      Crypto::ToBytes(iv), AesPadding::Pkcs7));
}

// The second argument here is the IV, not the key.
std::string AESHelper::Encrypt(std::string_view str, std::string_view iv) {
    return Encrypt(str, TransportKey(), iv);
}

std::string AESHelper::Decrypt(std::string_view str, std::string_view key, std::string_view iv) {
    return Crypto::ToText(Crypto::AesCbcDecrypt(Crypto::Base64Decode(str), Crypto::ToBytes(key),
                                                Crypto::ToBytes(iv), AesPadding::Pkcs7));
}

std::string AESHelper::Decrypt(std::string_view str, std::string_view iv) {
    return Decrypt(str, TransportKey(), iv);
}

std::string AESHelper::GenerateIV(int keyLength) {
    std::string out;
    if (keyLength <= 0) return out;
    const auto wanted = static_cast<std::size_t>(keyLength);
    out.reserve(wanted);
    while (out.size() < wanted) {
        // A little more than needed, since about 3% of the bytes are drawn again.
        for (std::uint8_t b : Crypto::RandomBytes(wanted - out.size() + 4)) {
            // With 62 characters the limit is 4 * 62 = 248, so 248 to 255 are skipped. Kept, they
            // would map to A to H and make those eight more frequent.
            if (b >= kIvByteLimit) continue;
            out.push_back(kIvAlphabet[b % kIvAlphabet.size()]);
            if (out.size() == wanted) break;
        }
    }
    return out;
}

void AESHelper::SetTransportKey(std::string_view key) {
    std::lock_guard lock(gKeyMutex);
    gTransportKey = key;
}

}  // namespace platform
