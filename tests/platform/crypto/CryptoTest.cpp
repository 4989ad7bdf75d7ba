// The primitives against published test vectors (and openssl(1) where no RFC has one).

#include "platform/crypto/Crypto.h"

#include <functional>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::AesPadding;
using platform::Bytes;
using platform::Crypto;
using platform::CryptoError;

Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

Bytes B(std::string_view text) {
    return Crypto::ToBytes(text);
}

// --- AES-128-CBC without padding: RFC 3602 and NIST SP 800-38A F.2.1.

struct AesVector {
    const char* name;
    const char* key;
    const char* iv;
    const char* plain;
    const char* cipher;
};

class AesCbcVector : public testing::TestWithParam<AesVector> {};

TEST_P(AesCbcVector, EncryptsAndDecryptsWithoutPadding) {
    const AesVector& v = GetParam();
    const Bytes key = FromHex(v.key), iv = FromHex(v.iv);
    const Bytes plain = FromHex(v.plain), cipher = FromHex(v.cipher);
    EXPECT_EQ(Crypto::AesCbcEncrypt(plain, key, iv, AesPadding::None), cipher);
    EXPECT_EQ(Crypto::AesCbcDecrypt(cipher, key, iv, AesPadding::None), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Published, AesCbcVector,
    testing::Values(
        // name, key, iv, plain, cipher
        AesVector{"Rfc3602Case1", "06a9214036b8a15b512e03d534120006",
                  "3dafba429d9eb430b422da802c9fac41",
                  "53696e676c6520626c6f636b206d7367",  // "Single block msg"
                  "e353779c1079aeb82708942dbe77181a"},
        AesVector{"Rfc3602Case2", "c286696d887c9aa0611bbb3e2025a45a",
                  "562e17996d093d28ddb3ba695a2e6f58",
                  "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                  "d296cd94c2cccf8a3a863028b5e1dc0a7586602d253cfff91b8266bea6d61ab1"},
        AesVector{"Sp800_38A_F21", "2b7e151628aed2a6abf7158809cf4f3c",
                  "000102030405060708090a0b0c0d0e0f",
                  "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                  "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
                  "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                  "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Padding modes, with the key and IV of RFC 3602 case 1.

const Bytes kKey = FromHex("06a9214036b8a15b512e03d534120006");
const Bytes kIv = FromHex("3dafba429d9eb430b422da802c9fac41");

struct PaddingCase {
    const char* name;
    AesPadding padding;
    std::string plain;
    const char* cipher;  // hex; PKCS#7 values from openssl enc -aes-128-cbc
    std::string decrypted;
};

class AesPaddingCase : public testing::TestWithParam<PaddingCase> {};

TEST_P(AesPaddingCase, PadsOnEncryptAndUnpadsOnDecrypt) {
    const PaddingCase& c = GetParam();
    const Bytes cipher = Crypto::AesCbcEncrypt(B(c.plain), kKey, kIv, c.padding);
    EXPECT_EQ(cipher, FromHex(c.cipher));
    EXPECT_EQ(Crypto::AesCbcDecrypt(cipher, kKey, kIv, c.padding), B(c.decrypted));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AesPaddingCase,
    testing::Values(
        // name, padding, plain, cipher, plain read back
        PaddingCase{"Pkcs7Empty", AesPadding::Pkcs7, "", "79bbff7c3e845f5abf59a1f30129d9d4", ""},
        PaddingCase{"Pkcs7Short", AesPadding::Pkcs7, "abc", "3c8c3a47d711d661ce4c5b98b53fd991",
                    "abc"},
        PaddingCase{"Pkcs7WholeBlockAddsABlock", AesPadding::Pkcs7, "Single block msg",
                    "e353779c1079aeb82708942dbe77181ab97c825e1c785146542d396941bce55d",
                    "Single block msg"},
        PaddingCase{"ZeroEmptyAddsNothing", AesPadding::Zero, "", "", ""},
        PaddingCase{"ZeroShortFillsWithNul", AesPadding::Zero, "abc",
                    "9bfbb8a19e116cd1a33e372a8934424d", "abc"},
        PaddingCase{"ZeroWholeBlockAddsNothing", AesPadding::Zero, "Single block msg",
                    "e353779c1079aeb82708942dbe77181a", "Single block msg"},
        PaddingCase{"ZeroLosesTrailingNul", AesPadding::Zero, std::string("abc\0\0", 5),
                    "9bfbb8a19e116cd1a33e372a8934424d", "abc"},
        PaddingCase{"NoneKeepsTrailingNul", AesPadding::None,
                    std::string("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16),
                    "9bfbb8a19e116cd1a33e372a8934424d",
                    std::string("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)}),
    [](const auto& info) { return std::string(info.param.name); });

// A decrypted last block whose PKCS#7 padding is wrong must be refused, not cut.
class AesBadPadding : public testing::TestWithParam<const char*> {};

TEST_P(AesBadPadding, Throws) {
    const Bytes cipher = Crypto::AesCbcEncrypt(FromHex(GetParam()), kKey, kIv, AesPadding::None);
    EXPECT_THROW(Crypto::AesCbcDecrypt(cipher, kKey, kIv, AesPadding::Pkcs7), CryptoError);
}

INSTANTIATE_TEST_SUITE_P(LastBlocks, AesBadPadding,
                         testing::Values(
                             // last plain block, hex
                             "41414141414141414141414141414100",    // pad length 0
                             "41414141414141414141414141414111",    // pad length 17
                             "41414141414141414141414141410103",    // pad bytes disagree
                             "41414141414141414141414141410303",    // one pad byte short
                             "10101010101010101010101010101011"));  // full block, one wrong

TEST(AesCbc, FullPaddingBlockDecryptsToNothing) {
    const Bytes cipher = Crypto::AesCbcEncrypt(Bytes(16, 0x10), kKey, kIv, AesPadding::None);
    EXPECT_TRUE(Crypto::AesCbcDecrypt(cipher, kKey, kIv, AesPadding::Pkcs7).empty());
}

TEST(AesCbc, RejectsBadSizes) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Bytes block(16, 0x41);
    const std::vector<Case> cases = {
        // what, call that must throw
        {"15-byte key", [&] { Crypto::AesCbcEncrypt(block, Bytes(15), kIv, AesPadding::Pkcs7); }},
        {"32-byte key", [&] { Crypto::AesCbcDecrypt(block, Bytes(32), kIv, AesPadding::Pkcs7); }},
        {"17-byte IV", [&] { Crypto::AesCbcEncrypt(block, kKey, Bytes(17), AesPadding::Zero); }},
        {"empty IV", [&] { Crypto::AesCbcDecrypt(block, kKey, Bytes(), AesPadding::None); }},
        {"partial block, no padding",
         [&] { Crypto::AesCbcEncrypt(Bytes(15), kKey, kIv, AesPadding::None); }},
        {"partial cipher block",
         [&] { Crypto::AesCbcDecrypt(Bytes(17), kKey, kIv, AesPadding::Zero); }},
        {"empty PKCS#7 cipher", [&] { Crypto::AesCbcDecrypt({}, kKey, kIv, AesPadding::Pkcs7); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.call(), CryptoError) << c.what;
    }
}

// --- MD5, RFC 1321 appendix A.5.

TEST(Md5, MatchesRfc1321Suite) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // input, digest
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& [input, digest] : cases) {
        EXPECT_EQ(Crypto::HexUpper(Crypto::Md5(B(input))), digest) << '"' << input << '"';
    }
}

// --- PBKDF2-HMAC-SHA1, RFC 6070 (the 16777216-round case is left to the RFC).

TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
    struct Case {
        std::string password, salt;
        int iterations;
        const char* key;
    };
    const std::vector<Case> cases = {
        // password, salt, iterations, derived key (its length is the requested length)
        {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        const Bytes expected = FromHex(c.key);
        EXPECT_EQ(Crypto::Pbkdf2HmacSha1(B(c.password), B(c.salt), c.iterations, expected.size()),
                  expected)
            << c.password.size() << "-byte password, " << c.iterations << " rounds";
    }
}

TEST(Pbkdf2HmacSha1, RejectsZeroRoundsAndLength) {
    EXPECT_THROW(Crypto::Pbkdf2HmacSha1(B("p"), B("s"), 0, 16), CryptoError);
    EXPECT_THROW(Crypto::Pbkdf2HmacSha1(B("p"), B("s"), 1, 0), CryptoError);
}

// --- Base64, RFC 4648 section 10.

TEST(Base64, MatchesRfc4648) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // data, encoding
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(B(data)), text);
        EXPECT_EQ(Crypto::Base64Decode(text), B(data)) << text;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const std::string text = Crypto::Base64Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Crypto::Base64Decode(text), all);
}

class Base64Malformed : public testing::TestWithParam<std::string> {};

TEST_P(Base64Malformed, Throws) {
    EXPECT_THROW(Crypto::Base64Decode(GetParam()), CryptoError);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Base64Malformed,
                         testing::Values(
                             // encoded text
                             "Zg", "Zg=", "Zm9vY", "====", "Z===", "=Zm9", "Zg==Zg==", "Zm=v",
                             "Zm9v!A==", "Zm9-", "Zm9_", "Zm9 v", "Zm9v\n", " Zm9v",
                             std::string("Zm\0v", 4), "Zh==", "Zm9=", "\xc3\xa9QQ"));

// --- Randomness.

TEST(Random, BytesAreFreshEachCall) {
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
    const Bytes a = Crypto::RandomBytes(32), b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

TEST(Random, UuidsAreVersion4AndDistinct) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string u = Crypto::RandomUuid();
        EXPECT_TRUE(std::regex_match(u, form)) << u;
        seen.insert(u);
        const auto bytes = Crypto::RandomUuidBytes();
        EXPECT_EQ(bytes[6] >> 4, 4);
        EXPECT_EQ(bytes[8] & 0xC0, 0x80);
    }
    EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
