/*
 * Prepares the directory of a development server: a small certificate authority, a server
 * certificate signed by it, an RSA key and a file of random secrets. Ensure drives the work and
 * may run on every start, because it makes only what is missing or, for certificates, about to
 * end. Keys and certificates are turned into PEM text and reach the disk through WritePrivate. The
 * files are the only state, and later steps read earlier ones back, so the authority has to come
 * before the server certificate.
 */
#include "server/DevSetup.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"

namespace server {
namespace {

namespace fs = std::filesystem;

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// A file that cannot be opened gives an empty string, which ReadKey and ReadCert then turn into a
// null pointer.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The null cipher means the PEM text is not encrypted; its protection is the file mode that
// WritePrivate sets.
std::string KeyPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio.get(), &data);
    // The data pointer leads into the BIO's own buffer, so the text must be copied before the BIO
    // is freed on return.
    return std::string(data, static_cast<size_t>(n));
}

std::string CertPem(X509* cert) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

KeyPtr ReadKey(const fs::path& p) {
    std::string pem = ReadFile(p);
    // The BIO reads straight from pem without copying it, so pem must outlive it; the order of
    // declaration sees to that.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                  BIO_free);
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
}

CertPtr ReadCert(const fs::path& p) {
    std::string pem = ReadFile(p);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                  BIO_free);
    return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
}

// The context carries both certificates, since "hash" is computed from the subject's key and
// "keyid" is taken from the issuer. X509_add_ext stores a copy, so the extension is freed here in
// either case.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for key, signed by issuer (itself when null).
CertPtr MakeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, bool isCa,
                 long days) {
    CertPtr c(X509_new(), X509_free);
    X509* x = c.get();
    uint64_t serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    // The shift keeps the serial within 63 bits and the final 1 keeps it from being zero: a drawn
    // 0 becomes 1.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(x), (serial >> 1) | 1);
    // Starting an hour in the past lets a client whose clock runs a little behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), days * 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Corvath development"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                               -1, -1, 0);
    X509* signer = issuer ? issuer : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    // The public key must be set by now, as the subject identifier is its hash. It also has to
    // precede the authority identifier: a self-signed certificate is its own issuer, and
    // "keyid:always" fails if the issuer has no subject identifier yet.
    bool ok = AddExtension(x, signer, NID_subject_key_identifier, "hash") &&
              AddExtension(x, signer, NID_authority_key_identifier, "keyid:always");
    // With pathlen:0 the authority can sign server certificates but no further authorities. The
    // server certificate is valid only for the names in its subjectAltName, so reaching the server
    // under another host name needs an entry there.
    if (isCa)
        ok = ok && AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
             AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    else
        ok = ok && AddExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExtension(x, signer, NID_key_usage, "critical,digitalSignature") &&
             AddExtension(x, signer, NID_ext_key_usage, "serverAuth") &&
             AddExtension(x, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last because the signature covers all fields and extensions set above.
    if (!ok || X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) == 0)
        return {nullptr, X509_free};
    return c;
}

// A missing or unreadable certificate counts as ending, so the caller makes a new one. With three
// days left, the difference from a week ahead is minus four days, which gives true; with thirty
// days left it is plus 23, which gives false.
bool EndsSoon(const fs::path& certFile) {
    CertPtr cert = ReadCert(certFile);
    if (!cert) return true;
    // Negative: notAfter is earlier than a week from now.
    return X509_cmp_time(X509_get0_notAfter(cert.get()), nullptr) < 0 || [&] {
        std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> weekAhead(
            X509_time_adj_ex(nullptr, 7, 0, nullptr), ASN1_TIME_free);
        int day = 0, sec = 0;
        ASN1_TIME_diff(&day, &sec, weekAhead.get(), X509_get0_notAfter(cert.get()));
        return day < 0 || (day == 0 && sec < 0);
    }();
}

// The bytes are big-endian without leading zeros, so the exponent 65537 is 01 00 01 and encodes as
// "AQAB".
std::string B64Of(const BIGNUM* bn) {
    std::vector<uint8_t> bytes(static_cast<size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, bytes.data());
    return platform::Crypto::Base64Encode(bytes);
}

// Quotes and backslashes need escaping inside a TOML basic string: a\b is written as "a\\b".
std::string TomlString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// The paths are matched by position, so this order must follow the members of DevFiles; a swapped
// pair would still compile.
DevFiles DevFiles::In(const fs::path& dir) {
    return {dir / "ca.pem",          dir / "ca.key",       dir / "server.pem", dir / "server.key",
            dir / "rsa_private.pem", dir / "secrets.toml", dir / "client.toml"};
}

// Writes to a temporary neighbour and renames it over the target, so a reader sees the old text or
// the new one, never a part. If writing fails, the target keeps its old content.
bool DevSetup::WritePrivate(const fs::path& path, const std::string& text) {
    fs::path tmp = path;
    tmp += ".tmp";
    // The mask makes a new file private from the moment it exists. It belongs to the whole
    // process, so it is put back right after the open.
    mode_t old = ::umask(077);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    ::umask(old);
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that it runs even after a short write; its result counts because
    // buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    // The mask does not affect a temporary file left by an earlier run, so the mode is set
    // explicitly as well.
    fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, ec);
    if (ok) fs::rename(tmp, path, ec);
    return ok && !ec;
}

std::string DevSetup::RandomText(size_t n) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // Bytes of 248 and above are dropped, so one draw of n bytes may fall short and the loop draws
    // again.
    while (out.size() < n) {
        for (uint8_t b : platform::Crypto::RandomBytes(n)) {
            // 62 * 4 = 248: drawing below it keeps every character equally likely.
            if (b < 248 && out.size() < n) out += kAlphabet[b % 62];
        }
    }
    return out;
}

std::string DevSetup::PublicKeyXml(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())),
                                                  BIO_free);
    KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (!key) return {};
    // Starting from null makes OpenSSL allocate the numbers, which this method must then free;
    // BN_free accepts null, so the failure path can free both. A key that is not RSA lacks these
    // parameters and gives an empty string.
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
        EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
        BN_free(n);
        BN_free(e);
        return {};
    }
    std::string xml = "<RSAKeyValue><Modulus>" + B64Of(n) + "</Modulus><Exponent>" + B64Of(e) +
                      "</Exponent></RSAKeyValue>";
    BN_free(n);
    BN_free(e);
    return xml;
}

bool DevSetup::Ensure(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, ec);
    DevFiles f = DevFiles::In(dir);
    auto fail = [](const fs::path& p) {
        platform::log::Error("cannot write " + p.string());
        return false;
    };

    // The CA lives ten years; the server certificate a year (renewed on start).
    bool newCa = false;
    // The authority's key and certificate are replaced together, as a certificate is of no use
    // without its own key.
    if (!fs::exists(f.caCert) || !fs::exists(f.caKey) || EndsSoon(f.caCert)) {
        KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        CertPtr cert =
            key ? MakeCert(key.get(), "Corvath Development CA", nullptr, nullptr, true, 3650)
                : CertPtr(nullptr, X509_free);
        if (!cert) return fail(f.caCert);
        if (!WritePrivate(f.caKey, KeyPem(key.get()))) return fail(f.caKey);
        if (!WritePrivate(f.caCert, CertPem(cert.get()))) return fail(f.caCert);
        newCa = true;
        platform::log::Info("made a development CA in " + dir.string());
    }
    // A new authority forces a new server certificate, since the old one was signed with a key
    // that clients no longer check against.
    if (newCa || !fs::exists(f.serverCert) || !fs::exists(f.serverKey) || EndsSoon(f.serverCert)) {
        KeyPtr caKey = ReadKey(f.caKey);
        CertPtr caCert = ReadCert(f.caCert);
        KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
        if (!caKey || !caCert || !key) return fail(f.serverCert);
        CertPtr cert = MakeCert(key.get(), "127.0.0.1", caCert.get(), caKey.get(), false, 365);
        if (!cert) return fail(f.serverCert);
        if (!WritePrivate(f.serverKey, KeyPem(key.get()))) return fail(f.serverKey);
        if (!WritePrivate(f.serverCert, CertPem(cert.get()))) return fail(f.serverCert);
    }
    // Made only when missing: this key has no end date, and clients holding its public half depend
    // on it staying the same.
    if (!fs::exists(f.rsaKey)) {
        // The wire's IV cipher: a 512-bit key is what the game's request layer speaks.
        KeyPtr key(EVP_RSA_gen(512), EVP_PKEY_free);
        if (!key || !WritePrivate(f.rsaKey, KeyPem(key.get()))) return fail(f.rsaKey);
    }
    // An existing file is left untouched, because new wire keys would no longer match those the
    // game already has. The RSA path is stored as dir was given, so a relative dir gives a
    // relative path.
    if (!fs::exists(f.secrets)) {
        std::string text =
            "# Wire keys of this development server (shared with the game through "
            "client.toml)\n"
            "# and the key of its stored secure-code hashes. Keep this file private.\n"
            "transport_key = " +
            TomlString(RandomText(16)) + "\n" + "response_iv = " + TomlString(RandomText(16)) +
            "\n" + "sign_key = " + TomlString(RandomText(15)) + "\n" +
            "code_key = " + TomlString(RandomText(32)) + "\n" +
            "rsa_private_key_file = " + TomlString(f.rsaKey.string()) + "\n";
        if (!WritePrivate(f.secrets, text)) return fail(f.secrets);
    }
    return true;
}

}  // namespace server
