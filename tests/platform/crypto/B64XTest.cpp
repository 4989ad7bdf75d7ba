// The in-memory scrambler: XOR with a repeating key, then Base64.

#include "platform/crypto/B64X.h"

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"

namespace {

using platform::B64X;
using platform::Crypto;
using platform::CryptoError;

const std::vector<std::string> kTexts = {
    "", "4", "Kx7pQ2vN9mR4tW1z longer than the 16-byte key, so it wraps",
    "\xd0\x97\xd0\xb0\xd0\xbf\xd1\x83\xd1\x81\xd0\xba", std::string("nul\0inside", 10)};

TEST(B64X, EncodeDecodeRoundTripsWithinTheProcess) {
    for (const std::string& t : kTexts) {
        const std::string encoded = B64X::Encode(t);
        EXPECT_EQ(B64X::Decode(encoded), t);
        EXPECT_EQ(B64X::Encode(t), encoded) << "one key for the whole process";
        EXPECT_EQ(Crypto::Base64Decode(encoded).size(), t.size());
        if (!t.empty()) {
            EXPECT_NE(encoded, Crypto::Base64Encode(Crypto::ToBytes(t)));
        }
    }
}

TEST(B64X, EncryptXorsWithTheRepeatingKey) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        // text, key, result
        {"abc", "k", "CgkI"},        // 0x61^0x6b, 0x62^0x6b, 0x63^0x6b
        {"abcd", "ab", "AAACBg=="},  // key repeats from the third byte
        {"", "key", ""},
    };
    for (const auto& [text, key, result] : cases) {
        EXPECT_EQ(B64X::Encrypt(text, key), result);
        EXPECT_EQ(B64X::Decrypt(result, key), text);
    }
}

TEST(B64X, AnotherKeyDoesNotDecode) {
    for (const std::string& t : kTexts) {
        if (t.empty()) continue;
        const std::string sealed = B64X::Encrypt(t, "first key");
        EXPECT_NE(B64X::Decrypt(sealed, "other key"), t);
        // The process key is random: over a short text it matches "first key" by
        // chance (one start in 256 for a single byte), over eight bytes never in practice.
        if (t.size() >= 8) {
            EXPECT_NE(B64X::Decode(sealed), t);
        }
    }
}

TEST(B64X, BadInputThrows) {
    EXPECT_THROW(B64X::Decode("not base64"), CryptoError);
    EXPECT_THROW(B64X::Decrypt("Zm9v", ""), CryptoError);
    EXPECT_THROW(B64X::Encrypt("foo", ""), CryptoError);
}

}  // namespace
