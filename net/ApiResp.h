#pragma once
// The answer of a sealed request: the payload travels encrypted in data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct ApiResp {
    std::string data;  // Base64 AES ciphertext of the JSON answer (response IV)
    int64_t code = 0;  // 200 = success
    std::string message;
    std::string description;
    int64_t timestamp = 0;  // server time, not read

    // Parses an answer text; every member is optional. Empty when the text is not a
    // JSON object or a member has the wrong type.
    static std::optional<ApiResp> Parse(std::string_view text);
};

}  // namespace net
