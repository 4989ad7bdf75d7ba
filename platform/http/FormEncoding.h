#pragma once
// application/x-www-form-urlencoded bodies and percent-encoding (RFC 3986).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX (upper-case hex),
// so Base64 text ("+", "/", "=") and UTF-8 survive the trip unchanged.
std::string PercentEncode(std::string_view text);

// "name=value&name=value" with both sides percent-encoded; "" for no fields.
std::string EncodeForm(const FormFields& fields);

}  // namespace platform
