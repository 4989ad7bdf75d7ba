#pragma once
// Log helpers of the request layer: bodies are logged only with their password
// values replaced, whatever the log switch says.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace net {

class NetLog {
  public:
    // The value written in place of a secret.
    static constexpr std::string_view kHidden = "***";

    // Whether a member of this name holds a secret: its name contains "password"
    // or "pwd", in any case ("newPassword", "PWD", "old_pwd").
    static bool IsSecretName(std::string_view name);
    // A copy with every secret member's value (at any depth) replaced by kHidden.
    static nlohmann::ordered_json Redacted(const nlohmann::ordered_json& value);
    // A body as it may be logged. JSON text is redacted (member order kept); text that
    // is not JSON goes through only when it has no secret name in it at all.
    static std::string Body(std::string_view text);
};

}  // namespace net
