#pragma once
// How a corvath-server process is set up: an optional settings file (TOML) and the
// command line over it, plus the secrets file.
//
//   [server]   host, port, public_url, threads, db ("sqlite:PATH" or "postgresql://...")
//   [tls]      cert_file, key_file
//   [secrets]  file (default: DATA_DIR/secrets.toml)
//   [accounts] argon2_ops, argon2_mem_kib, argon2_parallel, account_failure_limit,
//              address_failure_limit, failure_window_seconds, lockout_seconds,
//              code_ttl_seconds, code_max_attempts, code_requests_per_address
//   [pay]      allow_config_set
//   [smtp]     url, from, user (its password is smtp_password in the secrets file)
//   [database] pool_size
//
// The secrets file (mode 0600, else the server refuses it) holds transport_key,
// response_iv, sign_key, code_key, smtp_password and rsa_private_key_file (a PEM file,
// also 0600). No secret is ever taken from the command line or written to the log.

#include <filesystem>
#include <optional>
#include <string>

#include "server/Backend.h"
#include "server/HttpService.h"
#include "server/Mailer.h"
#include "server/db/Database.h"
#include "server/protocol/Answer.h"

namespace server {

struct ServerSettings {
    std::filesystem::path dataDir;
    std::string db;  // default: sqlite:DATA_DIR/backend.db
    HttpSettings http;
    std::string publicUrl;  // default: https://HOST:PORT once bound
    BackendSettings backend;
    HashCost hash;
    DbOptions dbOptions;
    SmtpSettings smtp;
    std::filesystem::path secretsFile;
    SealedKeys keys;

    // Reads the settings file (none when empty) into defaults for dataDir. Returns the
    // error text on failure.
    std::optional<std::string> LoadFile(const std::filesystem::path& file);
    // Reads the secrets file and the private key; the error text on failure.
    std::optional<std::string> LoadSecrets();
    // Fills what was left empty from dataDir.
    void Complete();
};

// Whether a file is private to its owner (no group or other bits); the reason if not.
std::optional<std::string> CheckPrivate(const std::filesystem::path& file);

// The game's settings that match this server: the CA to trust, the wire keys and
// the public half of the RSA key, as a TOML override file.
std::string ClientSettingsToml(const ServerSettings& s, const std::filesystem::path& caFile);

}  // namespace server
