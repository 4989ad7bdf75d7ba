// Request bodies of the backend's plain paths (every record of the account and pay
// tables), read by HttpService::HandlePlain down to the backend's operations. The
// first byte picks the path; the rest is the body. A byte of 0x80 or more puts the
// fuzz account's id into every "user_id"/"userId" the body names "@", so the readers
// behind the account check are reached as well.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSetup.h"
#include "fuzz/support/ServerFuzz.h"
#include "net/LoginNetType.h"
#include "net/PayNetType.h"
#include "server/protocol/Fields.h"

namespace {

// Every plain route: the account types (sealed ones left out) and the pay types.
constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 16, 100, 101, 102, 103, 104};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    auto& f = fuzzsupport::Server();
    int kind = kKinds[(data[0] & 0x7F) % (sizeof kKinds / sizeof kKinds[0])];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) {
        for (size_t at = body.find('@'); at != std::string::npos; at = body.find('@', at))
            body.replace(at, 1, f.accountId), at += f.accountId.size();
    }
    try {
        f.http->HandlePlain(kind, body, "127.0.0.1");
    } catch (const server::BadRequest&) {
        // The error envelope's case.
    }
    return 0;
}
