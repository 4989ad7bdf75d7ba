#pragma once
// Log helpers of the request layer: bodies are logged only with their secret values
// replaced, whatever the log switch says; addresses without user-info and query; and
// everything a server sent escaped and cut (platform::log::Escaped).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

class NetLog {
  public:
    // The value written in place of a secret.
    static constexpr std::string_view kHidden = "***";

    // Whether a member of this name holds a secret: its name contains "password",
    // "pwd", "captcha" (the secure code of a password reset) or "token" (a session),
    // in any case ("newPassword", "PWD", "old_pwd", "Captcha", "refreshToken").
    static bool IsSecretName(std::string_view name);
    // A copy with every secret member's value (at any depth) replaced by kHidden.
    static nlohmann::ordered_json Redacted(const nlohmann::ordered_json& value);
    // A body as it may be logged. JSON text is redacted (member order kept); text that
    // is not JSON goes through only when it has no secret name in it at all. Either
    // way the result is escaped and cut to kBodyLimit bytes.
    static constexpr size_t kBodyLimit = 4096;
    static std::string Body(std::string_view text);
    // An address as it may be logged: platform::HttpAddress::ForLog.
    static std::string Url(std::string_view url);
    // Other text of a server (a message, an error text): escaped and cut to kTextLimit.
    static constexpr size_t kTextLimit = 512;
    static std::string Text(std::string_view text);
};

}  // namespace net
