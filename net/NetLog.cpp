#include "net/NetLog.h"

#include <algorithm>
#include <cctype>

#include "core/JsonText.h"
#include "platform/engine/LogText.h"
#include "platform/http/HttpAddress.h"

namespace net {
namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return it != text.end();
}

}  // namespace

bool NetLog::IsSecretName(std::string_view name) {
    // A payment page's address carries its order's token: whoever holds it can pay or
    // cancel the order, so it is kept out like a token.
    const bool payLink = name.size() == 4 && ContainsNoCase(name, "link");
    return payLink || ContainsNoCase(name, "password") || ContainsNoCase(name, "pwd") ||
           ContainsNoCase(name, "captcha") || ContainsNoCase(name, "token");
}

nlohmann::ordered_json NetLog::Redacted(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        // The members' names are already unique: append in order instead of looking
        // each one up (a lookup in an ordered object is a scan, so that was quadratic).
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        auto& members = out.get_ref<nlohmann::ordered_json::object_t&>();
        members.reserve(value.size());
        for (auto& [key, member] : value.items())
            members.emplace_back(
                key, IsSecretName(key) ? nlohmann::ordered_json(kHidden) : Redacted(member));
        return out;
    }
    if (value.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (auto& member : value) out.push_back(Redacted(member));
        return out;
    }
    return value;
}

std::string NetLog::Body(std::string_view text) {
    // Redacting walks the document once per level: an answer nested absurdly deep
    // would exhaust the stack, and cannot be checked for secrets either.
    if (!core::JsonText::WithinDepth(text))
        return "(" + std::to_string(text.size()) + " bytes, nested too deep, not logged)";
    auto parsed = core::JsonText::ParseOrdered(text);
    if (!parsed.is_discarded())
        return platform::log::Escaped(
            Redacted(parsed).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
            kBodyLimit);
    // Not JSON: we cannot tell where a secret would end, so keep the whole text out.
    if (IsSecretName(text)) return "(" + std::to_string(text.size()) + " bytes, not logged)";
    return platform::log::Escaped(text, kBodyLimit);
}

std::string NetLog::Url(std::string_view url) {
    return platform::HttpAddress::ForLog(url);
}

std::string NetLog::Text(std::string_view text) {
    return platform::log::Escaped(text, kTextLimit);
}

}  // namespace net
