// The transport cipher: text keys, Base64 on the wire, the transport key setting
// and the request IVs.

#include "platform/crypto/AESHelper.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Config.h"

namespace {

using platform::AESHelper;
using platform::Config;
using platform::Crypto;
using platform::CryptoError;

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIv = "fedcba9876543210";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

TEST(AESHelper, MatchesOpensslWithTextKeyAndIv) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // plain text, Base64 ciphertext from openssl enc -aes-128-cbc
        {"", "PEks7dlUzDg/PT7pPnKEhA=="},  // one full padding block: 24 characters
        {"h\xc3\xa9llo w\xc3\xb6rld", "VYM+tqTvLbU7ewcK3eTVYA=="},
    };
    for (const auto& [plain, cipher] : cases) {
        EXPECT_EQ(AESHelper::Encrypt(plain, kKey, kIv), cipher);
        EXPECT_EQ(AESHelper::Decrypt(cipher, kKey, kIv), plain);
    }
}

TEST(AESHelper, RoundTripsLongText) {
    std::string json = "{\"items\":[";
    for (int i = 0; i < 200; ++i) json += "{\"Key\":\"k" + std::to_string(i) + "\"},";
    json += "{}]}";
    EXPECT_EQ(AESHelper::Decrypt(AESHelper::Encrypt(json, kKey, kIv), kKey, kIv), json);
}

TEST(AESHelper, DecryptFailuresThrow) {
    const std::string sealed = AESHelper::Encrypt("{\"code\":0}", kKey, kIv);
    const std::vector<std::tuple<const char*, std::string, std::string, std::string>> cases = {
        // what, ciphertext, key, IV
        {"wrong key", sealed, "0123456789abcdeF", kIv},
        {"wrong IV", sealed, kKey, "fedcba987654321X"},  // CBC: must touch the pad bytes
        {"key too short", sealed, "0123456789abcde", kIv},
        {"IV too long", sealed, kKey, "fedcba98765432100"},
        {"not Base64", "not base64!", kKey, kIv},
        {"truncated block", Crypto::Base64Encode(Crypto::RandomBytes(15)), kKey, kIv},
        {"empty", "", kKey, kIv},
    };
    for (const auto& [what, cipher, key, iv] : cases) {
        EXPECT_THROW(AESHelper::Decrypt(cipher, key, iv), CryptoError) << what;
    }
}

// The two-argument forms take the transport key from the setter or the settings.
class TransportKey : public testing::Test {
  protected:
    void SetUp() override { saved_ = Config::GetString("net.transport_key"); }
    void TearDown() override { Config::SetString("net.transport_key", saved_); }

  private:
    std::string saved_;
};

TEST_F(TransportKey, WithoutAnyKeyBothFormsThrow) {
    Config::SetString("net.transport_key", "");
    try {
        AESHelper::Encrypt("x", kIv);
        FAIL() << "no exception";
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), "transport key not set");
    }
    EXPECT_THROW(AESHelper::Decrypt("PEks7dlUzDg/PT7pPnKEhA==", kIv), CryptoError);
}

TEST_F(TransportKey, SettingIsUsedAndSetterWins) {
    Config::SetString("net.transport_key", kKey);
    EXPECT_EQ(AESHelper::Encrypt("", kIv), "PEks7dlUzDg/PT7pPnKEhA==");
    EXPECT_EQ(AESHelper::Decrypt("VYM+tqTvLbU7ewcK3eTVYA==", kIv), "h\xc3\xa9llo w\xc3\xb6rld");

    AESHelper::SetTransportKey("ZYXWVUTSRQPONMLK");
    const std::string sealed = AESHelper::Encrypt("payload", kIv);
    EXPECT_EQ(sealed, AESHelper::Encrypt("payload", "ZYXWVUTSRQPONMLK", kIv));
    EXPECT_EQ(AESHelper::Decrypt(sealed, kIv), "payload");

    AESHelper::SetTransportKey("");  // back to the setting
    EXPECT_EQ(AESHelper::Encrypt("", kIv), "PEks7dlUzDg/PT7pPnKEhA==");
}

TEST(GenerateIV, HasTheLengthAskedForFromTheAlphabet) {
    for (int n : {0, 1, 16, 100}) {
        const std::string iv = AESHelper::GenerateIV(n);
        EXPECT_EQ(iv.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(iv.find_first_not_of(kAlphabet), std::string::npos) << iv;
    }
    EXPECT_EQ(AESHelper::GenerateIV(-1), "");
}

TEST(GenerateIV, NeverRepeatsAndUsesEveryCharacter) {
    std::set<std::string> ivs;
    std::set<char> used;
    for (int i = 0; i < 1000; ++i) {
        const std::string iv = AESHelper::GenerateIV(16);
        ivs.insert(iv);
        used.insert(iv.begin(), iv.end());
    }
    EXPECT_EQ(ivs.size(), 1000u);
    // 16000 draws: a character that never shows up means the index range is off.
    EXPECT_EQ(used.size(), kAlphabet.size());
}

}  // namespace
