// Sealed requests of the backend (pay configuration, pay link, game-data load and
// upload), read by HttpService::HandleSealed. The first byte picks the path (bits
// 0-1) and the form (bit 2): the rest split at newlines into the form field and the
// three signing headers as they arrive, or the rest as the parameters' JSON sealed
// properly under the server's keys, so the parameter readers are reached. In that
// form "@" stands for the fuzz account's id.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSetup.h"
#include "fuzz/support/ServerFuzz.h"
#include "server/protocol/Fields.h"

namespace {

constexpr int kKinds[] = {9, 10, 14, 15};  // GetPayConfig, GetPayLink, UpLoadData, LoadData

std::string Part(const std::string& text, size_t& at) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string out = text.substr(at, end - at);
    at = end < text.size() ? end + 1 : end;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    auto& f = fuzzsupport::Server();
    int kind = kKinds[data[0] & 3];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] & 4) {
            for (size_t at = rest.find('@'); at != std::string::npos; at = rest.find('@', at))
                rest.replace(at, 1, f.accountId), at += f.accountId.size();
            auto p = fuzzsupport::Seal(rest);
            f.http->HandleSealed(kind, p.requestData, p.rsa, p.sign, p.stamp);
        } else {
            size_t at = 0;
            std::string c = Part(rest, at), rsa = Part(rest, at), sign = Part(rest, at);
            f.http->HandleSealed(kind, c, rsa, sign, Part(rest, at));
        }
    } catch (const server::BadRequest&) {
        // The error envelope's case.
    }
    return 0;
}
