// RSA through the XML public key: what the client encrypts, the private key reads back.

#include "platform/crypto/RSAHelper.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Paths.h"

namespace {

using platform::Bytes;
using platform::Crypto;
using platform::CryptoError;
using platform::RSAHelper;

struct KeyPair {
    std::string privatePem;
    std::string publicXml;
};

std::string Base64OfParam(const EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) throw std::runtime_error("no key parameter");
    Bytes raw(static_cast<std::size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, raw.data());
    BN_free(bn);
    return Crypto::Base64Encode(raw);
}

// The XML key-value form of a key's public half, written from its numbers.
std::string PublicXml(const EVP_PKEY* key) {
    return "<RSAKeyValue><Modulus>" + Base64OfParam(key, OSSL_PKEY_PARAM_RSA_N) +
           "</Modulus><Exponent>" + Base64OfParam(key, OSSL_PKEY_PARAM_RSA_E) +
           "</Exponent></RSAKeyValue>";
}

KeyPair Generated512() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(512)), &EVP_PKEY_free);
    if (!key) throw std::runtime_error("key generation failed");
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return {std::string(data, static_cast<std::size_t>(size)), PublicXml(key.get())};
}

// The development pair of the test servers: the PEM is a fixture, the XML is what
// the shipped settings must carry.
KeyPair DevFixture() {
    std::ifstream in((platform::Paths::SourceRoot() / "tests/fixtures/dev_rsa_private.pem"));
    std::stringstream read;
    read << in.rdbuf();
    const std::string pem = read.str();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key) throw std::runtime_error("fixture key missing");
    EXPECT_EQ(EVP_PKEY_get_bits(key.get()), 512);
    return {pem, PublicXml(key.get())};
}

class RsaRoundTrip : public testing::TestWithParam<KeyPair (*)()> {};

TEST_P(RsaRoundTrip, PrivateKeyReadsWhatThePublicXmlKeySealed) {
    const KeyPair pair = GetParam()();
    EXPECT_NE(pair.publicXml.find("<Exponent>AQAB</Exponent>"), std::string::npos);
    for (const std::string& data :
         std::vector<std::string>{"Ab3dEf6hIj9kLm2N", "", "h\xc3\xa9llo", std::string(53, 'x')}) {
        const std::string sealed = RSAHelper::Encrypt(data, pair.publicXml);
        EXPECT_EQ(sealed.size(), 88u);
        EXPECT_EQ(Crypto::ToText(Crypto::RsaDecrypt(Crypto::Base64Decode(sealed), pair.privatePem)),
                  data);
    }
}

TEST_P(RsaRoundTrip, PaddingIsRandomisedPerCall) {
    const KeyPair pair = GetParam()();
    EXPECT_NE(RSAHelper::Encrypt("same", pair.publicXml),
              RSAHelper::Encrypt("same", pair.publicXml));
}

TEST_P(RsaRoundTrip, RefusesDataLongerThanTheKeyAllows) {
    const KeyPair pair = GetParam()();
    EXPECT_THROW(RSAHelper::Encrypt(std::string(54, 'x'), pair.publicXml), CryptoError);
}

INSTANTIATE_TEST_SUITE_P(Keys, RsaRoundTrip, testing::Values(&Generated512, &DevFixture),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Generated512")
                                                    : std::string("DevFixture");
                         });

TEST(RsaXmlKey, ToleratesWhitespaceAroundTheNumbers) {
    const KeyPair pair = Generated512();
    std::string xml = pair.publicXml;
    xml.insert(xml.find("</Modulus>"), "\n  ");
    xml.insert(xml.find("<Exponent>") + 10, " ");
    const std::string sealed = RSAHelper::Encrypt("iv", xml);
    EXPECT_EQ(Crypto::ToText(Crypto::RsaDecrypt(Crypto::Base64Decode(sealed), pair.privatePem)),
              "iv");
}

TEST(RsaErrors, BadKeysThrow) {
    const std::string modulus = Generated512().publicXml;
    const std::vector<std::pair<const char*, std::string>> keys = {
        // what, public key text
        {"empty", ""},
        {"not XML", "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA"},
        {"no exponent", "<RSAKeyValue><Modulus>ystA</Modulus></RSAKeyValue>"},
        {"no modulus", "<RSAKeyValue><Exponent>AQAB</Exponent></RSAKeyValue>"},
        {"empty modulus",
         "<RSAKeyValue><Modulus></Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"},
        {"modulus not Base64",
         "<RSAKeyValue><Modulus>ys!A</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"},
        {"unclosed root", modulus.substr(0, modulus.size() - 1)},
    };
    for (const auto& [what, xml] : keys) {
        EXPECT_THROW(RSAHelper::Encrypt("data", xml), CryptoError) << what;
    }
}

TEST(RsaErrors, DecryptWithTheWrongKeyOrBadPemThrows) {
    const KeyPair a = Generated512(), b = Generated512();
    const Bytes sealed = Crypto::Base64Decode(RSAHelper::Encrypt("secret", a.publicXml));
    EXPECT_THROW(Crypto::RsaDecrypt(sealed, b.privatePem), CryptoError);
    EXPECT_THROW(Crypto::RsaDecrypt(sealed, "-----BEGIN PRIVATE KEY-----\nAAAA\n"), CryptoError);
}

}  // namespace
