/*
 * Turns an answer text into an ApiResp, leaving data still encrypted.
 */
#include "net/ApiResp.h"

#include <nlohmann/json.hpp>

#include "net/ResponseReader.h"

namespace net {

std::optional<ApiResp> ApiResp::Parse(std::string_view text) {
    auto j = ResponseReader::Parse(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    // An absent code stays 0, so it does not read as the 200 of success.
    ApiResp r;
    try {
        // A null member reads as absent.
        ResponseReader::Take(j, "data", r.data);
        ResponseReader::Take(j, "code", r.code);
        ResponseReader::Take(j, "message", r.message);
        ResponseReader::Take(j, "description", r.description);
        ResponseReader::Take(j, "timestamp", r.timestamp);
    } catch (const nlohmann::json::exception&) {
        // One member of the wrong type discards the whole answer, including those already taken.
        return std::nullopt;
    }
    return r;
}

}  // namespace net
