#include "net/ApiResp.h"

#include <nlohmann/json.hpp>

namespace net {

std::optional<ApiResp> ApiResp::Parse(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    ApiResp r;
    try {
        // A null member reads as absent.
        auto take = [&j](const char* key, auto& out) {
            auto it = j.find(key);
            if (it != j.end() && !it->is_null()) it->get_to(out);
        };
        take("data", r.data);
        take("code", r.code);
        take("message", r.message);
        take("description", r.description);
        take("timestamp", r.timestamp);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return r;
}

}  // namespace net
