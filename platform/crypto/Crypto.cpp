/*
 * Wraps OpenSSL's AES-128-CBC, MD5, PBKDF2, RSA and random generator, together with strict Base64,
 * hex and UUID text, behind calls that take and return plain byte buffers. OpenSSL objects sit in
 * unique_ptr with a matching deleter, so a throw halfway still frees them, and OpenSSL failures
 * surface as CryptoError. Both AES directions share one block pass: padding is added before it and
 * removed after it. RSA encryption keeps a prepared key per thread; the other calls keep nothing
 * between them.
 */
#include "platform/crypto/Crypto.h"

#include <climits>
#include <memory>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

namespace platform {
namespace {

// Each OpenSSL type has its own free function, hence one deleter per type. unique_ptr does not
// call a deleter for null, so the result of a failed allocation can be wrapped first and tested
// afterwards.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct BnFree {
    void operator()(BIGNUM* p) const { BN_free(p); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// OpenSSL takes int lengths; refuse anything that would not fit.
int IntLength(std::size_t n) {
    if (n > static_cast<std::size_t>(INT_MAX)) throw CryptoError("input too large");
    return static_cast<int>(n);
}

// OpenSSL receives the key and IV as bare pointers and reads 16 bytes from each, so a shorter
// buffer has to be refused before the cipher is set up.
void CheckAesParams(ByteView key, ByteView iv) {
    if (key.size() != Crypto::kAesKeySize) throw CryptoError("AES key must be 16 bytes");
    if (iv.size() != Crypto::kAesBlockSize) throw CryptoError("AES IV must be 16 bytes");
}

// Runs one whole CBC pass with OpenSSL's own padding switched off; the callers
// pad and unpad, so all three modes share one code path.
// CBC over `in` followed by `tail` (the padded last block, or empty): one chain,
// without copying the input first.
Bytes AesCbc(ByteView in, ByteView key, ByteView iv, bool encrypt, ByteView tail = {}) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("AES: out of memory");
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_128_cbc(), key.data(), iv.data(), encrypt ? 1 : 0,
                           nullptr) != 1) {
        throw CryptoError("AES: cipher set-up failed");
    }
    // Left on, OpenSSL would add its own padding block when encrypting, and check and strip one
    // when decrypting, which would break the Zero and None modes.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // One spare block, since an update may write up to a block more than it was given. The buffer
    // is cut to the real length at the end.
    Bytes out(in.size() + tail.size() + Crypto::kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), IntLength(in.size())) != 1) {
        throw CryptoError("AES: cipher failed");
    }
    // The context remembers the last cipher block, so the tail continues the same chain. For 20
    // bytes with PKCS#7, `in` is the first 16, `tail` the padded 16, and the result is 32 bytes.
    if (!tail.empty()) {
        int more = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &more, tail.data(),
                             IntLength(tail.size())) != 1) {
            throw CryptoError("AES: cipher failed");
        }
        written += more;
    }
    // With padding off this step adds no output and fails if a partial block is left over. The
    // callers pass whole blocks only.
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        throw CryptoError("AES: cipher failed");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// The text between <tag> and </tag>, without surrounding whitespace.
std::string_view XmlElement(std::string_view xml, std::string_view tag) {
    // A plain text search, not an XML parser: a tag with attributes or inner spaces is not found,
    // and the first match wins. The result is a view into `xml`, which must outlive it.
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const auto begin = xml.find(open);
    if (begin == std::string_view::npos) throw CryptoError("RSA key: missing " + open);
    const auto from = begin + open.size();
    const auto end = xml.find(close, from);
    if (end == std::string_view::npos) throw CryptoError("RSA key: missing " + close);
    std::string_view value = xml.substr(from, end - from);
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = value.find_first_not_of(kSpace);
    // A blank element is not an error here. BigEndianNumber refuses it later as empty, and a blank
    // root fails on the missing modulus.
    if (first == std::string_view::npos) return {};
    const auto last = value.find_last_not_of(kSpace);
    return value.substr(first, last - first + 1);
}

// The most significant byte comes first: the common exponent "AQAB" decodes to 01 00 01, which is
// 65537. Only whitespace around the value has been trimmed, so Base64 broken over several lines is
// refused.
Bn BigEndianNumber(std::string_view base64, const char* what) {
    const Bytes raw = Crypto::Base64Decode(base64);
    if (raw.empty()) throw CryptoError(std::string("RSA key: empty ") + what);
    Bn bn(BN_bin2bn(raw.data(), IntLength(raw.size()), nullptr));
    if (!bn) throw CryptoError("RSA key: out of memory");
    return bn;
}

Pkey RsaPublicKeyFromXml(std::string_view xml) {
    const std::string_view root = XmlElement(xml, "RSAKeyValue");
    Bn n = BigEndianNumber(XmlElement(root, "Modulus"), "modulus");
    Bn e = BigEndianNumber(XmlElement(root, "Exponent"), "exponent");

    // The builder keeps only pointers to the numbers until OSSL_PARAM_BLD_to_param copies them, so
    // `n` and `e` must stay alive until then.
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
    if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
        throw CryptoError("RSA key: parameter set-up failed");
    }
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) {
        throw CryptoError("RSA key: set-up failed");
    }
    // OpenSSL allocates the key into this raw pointer. It is wrapped on return, and the caller
    // then owns it.
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1 || !raw) {
        throw CryptoError("RSA key: not a valid public key");
    }
    return Pkey(raw);
}

// Value of a Base64 character, or -1.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // The padding sign '=' ends up here too, so Base64Decode refuses it anywhere but at the very
    // end.
    return -1;
}

}  // namespace

// Copies byte for byte, as ToText does in the other direction. Neither checks for valid UTF-8, and
// zero bytes inside the data are kept.
Bytes Crypto::ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string Crypto::ToText(ByteView bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Crypto::HexUpper(ByteView bytes) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0xA7 becomes "A7".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

Bytes Crypto::AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, AesPadding padding) {
    CheckAesParams(key, iv);
    // For 20 bytes `rest` is 4: the first 16 go in as they are and the last 4 are copied and
    // padded.
    const std::size_t rest = plain.size() % kAesBlockSize;
    if (padding == AesPadding::None) {
        if (rest != 0) throw CryptoError("AES: input is not a whole number of blocks");
        return AesCbc(plain, key, iv, true);
    }
    // Whole blocks straight from the input; only the last, padded block is copied.
    const ByteView whole = plain.first(plain.size() - rest);
    Bytes last(plain.begin() + static_cast<std::ptrdiff_t>(whole.size()), plain.end());
    if (padding == AesPadding::Pkcs7) {
        // Between 1 and 16, never 0, so the last byte of the plain text always tells how much to
        // remove. 20 bytes get twelve bytes of 0x0C; 16 bytes get a whole extra block of 0x10.
        const std::size_t fill = kAesBlockSize - rest;
        last.insert(last.end(), fill, static_cast<std::uint8_t>(fill));
    } else if (rest != 0) {
        // Input that already fills its blocks gets no zeros, so `last` stays empty and the length
        // does not change.
        last.insert(last.end(), kAesBlockSize - rest, 0);
    }
    return AesCbc(whole, key, iv, true, last);
}

Bytes Crypto::AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, AesPadding padding) {
    CheckAesParams(key, iv);
    if (cipher.size() % kAesBlockSize != 0) {
        throw CryptoError("AES: ciphertext is not a whole number of blocks");
    }
    Bytes out = AesCbc(cipher, key, iv, false);
    switch (padding) {
        case AesPadding::Pkcs7: {
            // An empty ciphertext passes the whole-block test, since 0 % 16 is 0, but PKCS#7
            // output has at least one block. back() on an empty buffer would be undefined.
            if (out.empty()) throw CryptoError("AES: bad padding");
            const std::uint8_t fill = out.back();
            bool ok = fill >= 1 && fill <= kAesBlockSize;
            // Look at every pad byte before deciding, so the answer does not
            // depend on where the first wrong byte sits.
            std::uint8_t diff = 0;
            // The range test comes first because `fill` sets the start of the loop. The output is
            // at least 16 bytes here, so a fill of at most 16 cannot take the index below zero.
            if (ok) {
                for (std::size_t i = out.size() - fill; i < out.size(); ++i) diff |= out[i] ^ fill;
            }
            if (!ok || diff != 0) throw CryptoError("AES: bad padding");
            // A 32-byte result ending in twelve bytes of 0x0C shrinks to 20.
            out.resize(out.size() - fill);
            break;
        }
        case AesPadding::Zero:
            while (!out.empty() && out.back() == 0) out.pop_back();
            break;
        // The caller gets the whole blocks, including any padding of its own.
        case AesPadding::None:
            break;
    }
    return out;
}

std::array<std::uint8_t, 16> Crypto::Md5(ByteView data) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size()) {
        throw CryptoError("MD5 failed");
    }
    return digest;
}

Bytes Crypto::Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    // SHA-1 yields 20 bytes per PBKDF2 block, and each block costs the full number of iterations.
    // A 16-byte key needs one block, a 32-byte key two, so it takes twice as long.
    if (iterations < 1) throw CryptoError("PBKDF2: iterations must be at least 1");
    if (length < 1) throw CryptoError("PBKDF2: length must be at least 1");
    Bytes out(length);
    // OpenSSL wants a char pointer; the password is plain bytes and may hold NULs.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                          IntLength(password.size()), salt.data(), IntLength(salt.size()),
                          iterations, EVP_sha1(), IntLength(length), out.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return out;
}

Bytes Crypto::RsaEncrypt(ByteView data, std::string_view xmlPublicKey) {
    // Every sealed request uses the same key: it is parsed, and its context set up,
    // once per thread and key text, not per call. A context set up for encryption
    // can encrypt any number of times.
    struct Prepared {
        std::string xml;
        Pkey key;
        PkeyCtx ctx;
    };
    // One slot per thread, so no lock is needed and no context is shared between threads. It holds
    // a single key: a thread that alternates between two key texts parses on every call.
    thread_local Prepared prepared;
    if (!prepared.ctx || prepared.xml != xmlPublicKey) {
        // Emptied first, so if parsing or set-up throws, the slot has no context and the next call
        // starts from scratch.
        prepared = Prepared{};
        Pkey key = RsaPublicKeyFromXml(xmlPublicKey);
        PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
        if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
            EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
            throw CryptoError("RSA: set-up failed");
        }
        prepared.xml = std::string(xmlPublicKey);
        prepared.key = std::move(key);
        // Stored last, because a non-null context is what marks the slot as ready.
        prepared.ctx = std::move(ctx);
    }
    EVP_PKEY_CTX* ctx = prepared.ctx.get();
    // The first call, with no output buffer, only asks for the largest size needed; the second
    // encrypts and sets `size` to the length written.
    std::size_t size = 0;
    if (EVP_PKEY_encrypt(ctx, nullptr, &size, data.data(), data.size()) != 1) {
        throw CryptoError("RSA: encryption failed");
    }
    Bytes out(size);
    if (EVP_PKEY_encrypt(ctx, out.data(), &size, data.data(), data.size()) != 1) {
        throw CryptoError("RSA: encryption failed (data too long for the key?)");
    }
    out.resize(size);
    return out;
}

Bytes Crypto::RsaDecrypt(ByteView cipher, std::string_view privateKeyPem) {
    // The BIO reads the PEM text in place without copying it, so the text must stay alive while
    // the key is read. Unlike in RsaEncrypt, key and context are built anew on each call.
    std::unique_ptr<BIO, BioFree> bio(
        BIO_new_mem_buf(privateKeyPem.data(), IntLength(privateKeyPem.size())));
    if (!bio) throw CryptoError("RSA: out of memory");
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key) throw CryptoError("RSA: not a private key in PEM form");
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        throw CryptoError("RSA: set-up failed");
    }
    std::size_t size = 0;
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &size, cipher.data(), cipher.size()) != 1) {
        throw CryptoError("RSA: decryption failed");
    }
    // The size asked for is an upper bound. With a 2048-bit key it can be 256 while the message
    // has 5 bytes, so the buffer is cut to the length the second call reports.
    Bytes out(size);
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &size, cipher.data(), cipher.size()) != 1) {
        throw CryptoError("RSA: decryption failed");
    }
    out.resize(size);
    return out;
}

std::string Crypto::Base64Encode(ByteView data) {
    if (data.empty()) return {};
    // Four characters for every started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. 16 bytes give 4 * 6 + 1 = 25; the returned count is 24, and the
    // resize drops the NUL.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                  IntLength(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes Crypto::Base64Decode(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() % 4 != 0) throw CryptoError("Base64: length is not a multiple of 4");
    std::size_t pad = 0;
    // At least four characters are present here, so looking at the last but one is in range.
    // "QQ==" has pad 2 and body 2.
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t body = text.size() - pad;
    for (std::size_t i = 0; i < body; ++i) {
        if (Base64Value(text[i]) < 0) throw CryptoError("Base64: invalid character");
    }
    // A last group with padding must not carry bits the encoder never sets.
    if (pad == 1 && (Base64Value(text[body - 1]) & 0x03) != 0) {
        // Three characters carry 18 bits for two bytes, so the low two bits must be zero: "QUI="
        // passes, "QUJ=" does not.
        throw CryptoError("Base64: non-canonical ending");
    }
    // Two characters carry 12 bits for one byte, which leaves four spare: "QQ==" passes, "QR=="
    // does not. Each byte string thus has exactly one accepted spelling.
    if (pad == 2 && (Base64Value(text[body - 1]) & 0x0F) != 0) {
        throw CryptoError("Base64: non-canonical ending");
    }
    // Checked above, so OpenSSL's lenient decoder sees only well-formed input.
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  IntLength(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) != out.size()) throw CryptoError("Base64: invalid");
    // EVP_DecodeBlock counts padding as zero bytes and reports three bytes for every group. "QQ=="
    // comes back as 41 00 00 and is cut to the single byte 41.
    out.resize(out.size() - pad);
    return out;
}

Bytes Crypto::RandomBytes(std::size_t count) {
    Bytes out(count);
    // A count of 0 returns an empty buffer without asking the generator.
    if (count > 0 && RAND_bytes(out.data(), IntLength(count)) != 1) {
        throw CryptoError("random generator failed");
    }
    return out;
}

std::array<std::uint8_t, 16> Crypto::RandomUuidBytes() {
    std::array<std::uint8_t, 16> u{};
    if (RAND_bytes(u.data(), static_cast<int>(u.size())) != 1) {
        throw CryptoError("random generator failed");
    }
    // The upper half of byte 6 is replaced and the lower half stays random: 0xAB becomes 0x4B. In
    // byte 8 only the top two bits are fixed, so 0xFF becomes 0xBF. That leaves 122 random bits.
    u[6] = static_cast<std::uint8_t>((u[6] & 0x0F) | 0x40);  // version 4
    u[8] = static_cast<std::uint8_t>((u[8] & 0x3F) | 0x80);  // RFC variant
    return u;
}

std::string Crypto::RandomUuid() {
    const auto u = RandomUuidBytes();
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < u.size(); ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, which gives groups of 8-4-4-4-12 digits: 32
        // digits and 4 dashes, the 36 reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kDigits[u[i] >> 4]);
        out.push_back(kDigits[u[i] & 0x0F]);
    }
    return out;
}

}  // namespace platform
