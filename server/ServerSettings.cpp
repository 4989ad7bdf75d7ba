#include "server/ServerSettings.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <toml++/toml.h>

#include "server/DevSetup.h"

namespace server {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::optional<std::string> CheckPrivate(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return file.string() + " does not exist";
    if (st.st_mode & 077)
        return file.string() + " may be read by others; make it private (chmod 600)";
    return std::nullopt;
}

std::optional<std::string> ServerSettings::LoadFile(const fs::path& file) {
    if (file.empty()) return std::nullopt;
    toml::table t;
    try {
        t = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        return file.string() + ": " + std::string(e.description());
    }
    auto str = [&](const char* path, std::string& out) {
        if (auto v = t.at_path(path).value<std::string>()) out = *v;
    };
    auto num = [&](const char* path, auto& out) {
        if (auto v = t.at_path(path).value<int64_t>())
            out = static_cast<std::decay_t<decltype(out)>>(*v);
    };
    std::string text;
    str("server.host", http.host);
    num("server.port", http.port);
    str("server.public_url", publicUrl);
    num("server.threads", http.threads);
    str("server.db", db);
    str("tls.cert_file", http.certFile);
    str("tls.key_file", http.keyFile);
    if (t.at_path("secrets.file").is_string())
        secretsFile = *t.at_path("secrets.file").value<std::string>();
    num("accounts.argon2_ops", hash.opsLimit);
    int64_t memKib = static_cast<int64_t>(hash.memLimitBytes / 1024);
    num("accounts.argon2_mem_kib", memKib);
    hash.memLimitBytes = static_cast<size_t>(memKib) * 1024;
    num("accounts.argon2_parallel", hash.maxParallel);
    num("accounts.account_failure_limit", backend.accountFailureLimit);
    num("accounts.address_failure_limit", backend.addressFailureLimit);
    int64_t seconds = backend.failureWindowMs / 1000;
    num("accounts.failure_window_seconds", seconds);
    backend.failureWindowMs = seconds * 1000;
    seconds = backend.lockoutMs / 1000;
    num("accounts.lockout_seconds", seconds);
    backend.lockoutMs = seconds * 1000;
    seconds = backend.codeTtlMs / 1000;
    num("accounts.code_ttl_seconds", seconds);
    backend.codeTtlMs = seconds * 1000;
    num("accounts.code_max_attempts", backend.codeMaxAttempts);
    num("accounts.code_requests_per_address", backend.codeRequestsPerAddress);
    if (auto v = t.at_path("pay.allow_config_set").value<bool>()) backend.allowConfigSet = *v;
    str("smtp.url", smtp.url);
    str("smtp.from", smtp.from);
    str("smtp.user", smtp.user);
    num("database.pool_size", dbOptions.poolSize);
    if (http.port < 0 || http.port > 65535) return "server.port must be 0..65535";
    if (!smtp.url.empty() && smtp.url.rfind("smtps://", 0) != 0 &&
        smtp.url.rfind("smtp://", 0) != 0)
        return "smtp.url must start with smtps:// or smtp://";
    return std::nullopt;
}

void ServerSettings::Complete() {
    if (db.empty()) db = "sqlite:" + (dataDir / "backend.db").string();
    if (http.certFile.empty()) http.certFile = (dataDir / "server.pem").string();
    if (http.keyFile.empty()) http.keyFile = (dataDir / "server.key").string();
    if (secretsFile.empty()) secretsFile = dataDir / "secrets.toml";
}

std::optional<std::string> ServerSettings::LoadSecrets() {
    if (auto bad = CheckPrivate(secretsFile)) return bad;
    toml::table t;
    try {
        t = toml::parse_file(secretsFile.string());
    } catch (const toml::parse_error& e) {
        return secretsFile.string() + ": " + std::string(e.description());
    }
    auto get = [&](const char* key) { return t[key].value_or(std::string()); };
    keys.transportKey = get("transport_key");
    keys.responseIv = get("response_iv");
    keys.signKey = get("sign_key");
    backend.codeKey = get("code_key");
    smtp.password = get("smtp_password");
    if (keys.transportKey.size() != 16) return "secrets: transport_key must be 16 characters";
    if (keys.responseIv.size() != 16) return "secrets: response_iv must be 16 characters";
    if (keys.signKey.empty()) return "secrets: sign_key is missing";
    if (backend.codeKey.size() < 16) return "secrets: code_key must be at least 16 characters";
    fs::path keyFile = get("rsa_private_key_file");
    if (keyFile.empty()) return "secrets: rsa_private_key_file is missing";
    if (keyFile.is_relative()) keyFile = secretsFile.parent_path() / keyFile;
    if (auto bad = CheckPrivate(keyFile)) return bad;
    keys.privateKeyPem = Read(keyFile);
    if (DevSetup::PublicKeyXml(keys.privateKeyPem).empty())
        return keyFile.string() + " is no RSA private key in PEM form";
    return std::nullopt;
}

std::string ClientSettingsToml(const ServerSettings& s, const fs::path& caFile) {
    return "# The game's settings for this development server (corvath play --config).\n"
           "[net]\nca_file = " +
           Quoted(caFile.string()) + "\ntransport_key = " + Quoted(s.keys.transportKey) +
           "\nresponse_iv = " + Quoted(s.keys.responseIv) +
           "\nsign_key = " + Quoted(s.keys.signKey) +
           "\nrsa_public_key_xml = " + Quoted(DevSetup::PublicKeyXml(s.keys.privateKeyPem)) + "\n";
}

}  // namespace server
