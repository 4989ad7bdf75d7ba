// The save cipher: PBKDF2-derived key, zero padding, settings for salt and IV.

#include "platform/crypto/AES.h"

#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Config.h"

namespace {

using platform::AES;
using platform::Config;
using platform::Crypto;
using platform::CryptoError;

constexpr const char* kPassword = "test-password-01";
constexpr const char* kSalt = "TestSaltTestSalt";
constexpr const char* kIv = "TestIvTestIvTest";

// Reference values: openssl kdf PBKDF2 (SHA1, 1000 rounds, 16 bytes), then
// openssl enc -aes-128-cbc -nopad over the zero-filled text.
struct Golden {
    std::string plain;
    std::string cipher;
};
const std::vector<Golden> kGolden = {
    // plain text, Base64 ciphertext
    {"{\"lvlGeneral\":\"4\"}", "oeokI0otaxkfoHRqOkn7clz5wIC/+iPFPcPNm41sF6I="},
    {"exactly16bytes!!", "TQogLzBywlUuoWIfd/I+uw=="},  // 16 bytes in, 16 out
    {"", ""},
};

TEST(AES, MatchesReferenceWithExplicitSaltAndIv) {
    for (const Golden& g : kGolden) {
        EXPECT_EQ(AES::Encrypt(g.plain, kPassword, kSalt, kIv), g.cipher) << g.plain;
        EXPECT_EQ(AES::Decrypt(g.cipher, kPassword, kSalt, kIv), g.plain) << g.plain;
    }
    EXPECT_EQ(Crypto::Base64Decode(kGolden[1].cipher).size(), 16u);
}

class AESSettings : public testing::Test {
  protected:
    void SetUp() override {
        salt_ = Config::GetString("save.salt");
        iv_ = Config::GetString("save.iv");
    }
    void TearDown() override {
        Config::SetString("save.salt", salt_);
        Config::SetString("save.iv", iv_);
    }

  private:
    std::string salt_, iv_;
};

TEST_F(AESSettings, TwoArgumentFormsReadSaltAndIvFromTheSettings) {
    Config::SetString("save.salt", kSalt);
    Config::SetString("save.iv", kIv);
    for (const Golden& g : kGolden) {
        EXPECT_EQ(AES::Encrypt(g.plain, kPassword), g.cipher);
        EXPECT_EQ(AES::Decrypt(g.cipher, kPassword), g.plain);
    }
}

TEST_F(AESSettings, ShippedSettingsRoundTrip) {
    const std::string sealed = AES::Encrypt("{\"items\":[]}", kPassword);
    EXPECT_EQ(AES::Decrypt(sealed, kPassword), "{\"items\":[]}");
}

TEST_F(AESSettings, MissingSettingsThrow) {
    Config::SetString("save.salt", "");
    EXPECT_THROW(AES::Encrypt("x", kPassword), CryptoError);
    Config::SetString("save.salt", kSalt);
    Config::SetString("save.iv", "short");
    EXPECT_THROW(AES::Decrypt("", kPassword), CryptoError);
}

// The key cache must not hand one (password, salt) the key of another.
TEST(AES, CachedKeysStayApartPerPasswordAndSalt) {
    const std::vector<std::pair<std::string, std::string>> ids = {
        // password, salt
        {kPassword, kSalt},
        {kPassword, "OtherSaltOtherSa"},
        {"other-password-2", kSalt},
        {kPassword, kSalt},  // again, now from the cache
    };
    for (const auto& [password, salt] : ids) {
        const platform::Bytes key =
            Crypto::Pbkdf2HmacSha1(Crypto::ToBytes(password), Crypto::ToBytes(salt), 1000, 16);
        const std::string expected = Crypto::Base64Encode(Crypto::AesCbcEncrypt(
            Crypto::ToBytes("cache check"), key, Crypto::ToBytes(kIv), platform::AesPadding::Zero));
        EXPECT_EQ(AES::Encrypt("cache check", password, salt, kIv), expected)
            << password << " / " << salt;
    }
}

TEST(AES, TrailingNulCharactersAreLost) {
    const std::string plain("save\0\0", 6);
    EXPECT_EQ(AES::Decrypt(AES::Encrypt(plain, kPassword, kSalt, kIv), kPassword, kSalt, kIv),
              "save");
}

TEST(AES, MalformedCiphertextThrows) {
    for (std::string cipher :
         {"not base64", "AAAA", "oeokI0otaxkfoHRqOkn7clz5wIC/+iPFPcPNm41sF6"}) {
        EXPECT_THROW(AES::Decrypt(cipher, kPassword, kSalt, kIv), CryptoError) << cipher;
    }
}

}  // namespace
