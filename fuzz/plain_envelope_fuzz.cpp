// Answer bytes of the plain JSON requests (account and pay clients), decoded by
// ByteToResponseData and DecryptData. The first byte picks the client's rules
// (bit 0), the payload type (bits 1-2) and the form (bit 3): the rest as the whole
// answer, or the rest encrypted under the response IV as the data of a success
// envelope, so the readers behind the cipher are reached too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzSetup.h"
#include "net/LoginNetResponseData.h"
#include "net/NetClient.h"
#include "net/NetResponseData.h"
#include "net/PlainRequestClient.h"
#include "net/ResponseReader.h"
#include "platform/crypto/AESHelper.h"

namespace fuzzdata {

// A record as the backend sends them: numbers, text, a list.
struct Record {
    int64_t user_id = 0;
    std::string token;
    int32_t level = 0;
    double balance = 0;
    std::vector<std::string> tags;
};
// Read through ResponseReader: nlohmann's own integer reader casts a float of any size.
void from_json(const nlohmann::json& j, Record& r) {
    net::ResponseReader::Take(j, "user_id", r.user_id);
    net::ResponseReader::Take(j, "token", r.token);
    net::ResponseReader::Take(j, "level", r.level);
    net::ResponseReader::Take(j, "balance", r.balance);
    net::ResponseReader::Take(j, "tags", r.tags);
}

}  // namespace fuzzdata

namespace {

template <class T>
void Decode(net::PlainRequestClient& client, const std::string& bytes) {
    if (client.def().rules == net::NetRules::Account) {
        auto env = client.ByteToResponseData<net::LoginNetResponseData<T>>(bytes);
        (void)env.isSuccess();
        (void)env.isEmailOrPwdError();
    } else {
        auto env = client.ByteToResponseData<net::NetResponseData<T>>(bytes);
        (void)env.isSuccess();
    }
}

net::PlainRequestClient& Client(net::NetRules rules) {
    auto make = [](net::NetRules r) {
        net::PlainRequestClientDef def;
        def.rules = r;
        def.logSwitch = [] { return true; };
        return net::PlainRequestClient(def);
    };
    static net::PlainRequestClient account = make(net::NetRules::Account);
    static net::PlainRequestClient pay = make(net::NetRules::Pay);
    return rules == net::NetRules::Account ? account : pay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::string rest(fuzzsupport::AsText(data + 1, size - 1));
    auto& client = Client((mode & 1) ? net::NetRules::Pay : net::NetRules::Account);

    std::string bytes = rest;
    if (mode & 8) {
        nlohmann::json env = {
            {"code", 200},
            {"data", platform::AESHelper::Encrypt(rest, net::NetClient::ResponseIV())}};
        bytes = env.dump();
    }
    switch ((mode >> 1) & 3) {
        case 0:
            Decode<fuzzdata::Record>(client, bytes);
            break;
        case 1:
            Decode<std::string>(client, bytes);
            break;
        case 2:
            Decode<bool>(client, bytes);
            break;
        default:
            Decode<nlohmann::json>(client, bytes);
            break;
    }
    return 0;
}
