/*
 * Wraps OpenSSL for the sealed requests and answers. Encrypt and Decrypt both run through Cbc and
 * differ in where the Base64 step sits: after the cipher or before it. The fetched AES and MD5
 * objects are kept in function statics and shared by all calls, while each operation makes a
 * context of its own. Failed OpenSSL calls become CryptoError, except that ParsePrivateKey answers
 * null and RsaDecrypt then refuses the null key.
 */
#include "server/protocol/WireCrypto.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/MD5Helper.h"

namespace server {
namespace {

using platform::CryptoError;

// The static is set once, even when several threads arrive together, and is never freed. A failed
// fetch is remembered as well, so each later call throws again.
const EVP_CIPHER* Aes() {
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    if (!cipher) throw CryptoError("AES-128-CBC is not available");
    return cipher;
}

const EVP_MD* Md5() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    if (!md) throw CryptoError("MD5 is not available");
    return md;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::vector<unsigned char> Cbc(const unsigned char* in, size_t n, std::string_view key,
                               std::string_view iv, bool encrypt) {
    // OpenSSL takes the key and the IV as bare pointers and reads 16 bytes from each, so a shorter
    // string would be read past its end.
    if (key.size() != 16 || iv.size() != 16) throw CryptoError("AES: key and IV are 16 bytes");
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_CipherInit_ex2(ctx.get(), Aes(), reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0,
                           nullptr) != 1)
        throw CryptoError("AES: set-up failed");
    // PKCS#7 adds 1 to 16 bytes, so one extra block is always enough: 5 bytes encrypt to 16, and
    // 16 bytes encrypt to 32.
    std::vector<unsigned char> out(n + 16);
    int a = 0, b = 0;
    // Update writes a bytes and Final appends b more behind them. Encrypting 20 bytes gives 16 and
    // 16, so out shrinks from 36 to 32. When decrypting, Final is also where the padding is
    // checked.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &a, in, static_cast<int>(n)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + a, &b) != 1)
        throw CryptoError("AES: bad input or padding");
    out.resize(static_cast<size_t>(a + b));
    return out;
}

}  // namespace

std::string WireCrypto::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    auto out =
        Cbc(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), key, iv, true);
    return platform::Crypto::Base64Encode(out);
}

std::string WireCrypto::Decrypt(std::string_view base64, std::string_view key,
                                std::string_view iv) {
    auto bytes = platform::Crypto::Base64Decode(base64);
    // Padding makes even an empty text one full block, so a ciphertext of no bytes can't be valid.
    if (bytes.empty() || bytes.size() % 16 != 0) throw CryptoError("AES: not whole blocks");
    auto out = Cbc(bytes.data(), bytes.size(), key, iv, false);
    return std::string(out.begin(), out.end());
}

std::string WireCrypto::Md5Hex(std::string_view text) {
    // One byte of 0x80 or more sends the whole text to MD5Helper. The loop reads unsigned char
    // because a plain char may be signed, and such bytes would then be negative and never match.
    for (unsigned char c : text)
        if (c >= 0x80) return platform::MD5Helper::CreateMD5(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &n, Md5(), nullptr) != 1)
        throw CryptoError("MD5 failed");
    return platform::Crypto::HexUpper({digest, n});
}

WireCrypto::PrivateKey WireCrypto::ParsePrivateKey(const std::string& pem) {
    // The BIO reads pem in place and makes no copy, so pem must stay alive until the key has been
    // read.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    return PrivateKey(key, EVP_PKEY_free);
}

std::string WireCrypto::RsaDecrypt(std::string_view cipher, const PrivateKey& key) {
    if (!key) throw CryptoError("RSA: no key");
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        throw CryptoError("RSA: set-up failed");
    auto in = reinterpret_cast<const unsigned char*>(cipher.data());
    size_t size = 0;
    // With no output buffer this call only asks for the largest possible size, which for a
    // 2048-bit key is 256 bytes. The second call decrypts and sets size to the real length,
    // perhaps 16, and the resize cuts off the rest.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &size, in, cipher.size()) != 1)
        throw CryptoError("RSA: decryption failed");
    std::string out(size, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size, in,
                         cipher.size()) != 1)
        throw CryptoError("RSA: decryption failed");
    out.resize(size);
    return out;
}

}  // namespace server
