#pragma once
// What a development server needs on first start, made in its data dir: a CA and a
// server certificate for 127.0.0.1 and localhost, a fresh RSA key pair and wire keys,
// and the client settings that match them (client.toml: trust the CA, use the keys).
// Nothing secret ships with the game: each data dir gets its own.
//
// Every private file is written 0600. Files that exist are kept (a certificate is
// renewed when it ends within a week).

#include <filesystem>
#include <string>

namespace server {

struct DevFiles {
    std::filesystem::path caCert, caKey, serverCert, serverKey, rsaKey, secrets, clientSettings;
    static DevFiles In(const std::filesystem::path& dir);
};

class DevSetup {
  public:
    // Makes what is missing; false with a log line when a file cannot be written.
    static bool Ensure(const std::filesystem::path& dir);
    // Writes text to path with mode 0600 (atomically: a temp file renamed over it).
    static bool WritePrivate(const std::filesystem::path& path, const std::string& text);
    // The XML key-value form of the public half of a PEM private key; "" on failure.
    static std::string PublicKeyXml(const std::string& privateKeyPem);
    // A random text of n characters from A-Z, a-z, 0-9.
    static std::string RandomText(size_t n);
};

}  // namespace server
