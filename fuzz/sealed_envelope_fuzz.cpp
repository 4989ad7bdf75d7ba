// Answer bodies of the sealed form requests (NetClient): the envelope, the payload
// decrypted under the response IV, and the payload read into a result type, in the
// order PostSealed and PostWithUrl take them. The first byte picks the form: odd,
// the rest is the whole answer; even, the rest is encrypted as the data of a
// success envelope, so the payload reader is reached too.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzSetup.h"
#include "net/ApiResp.h"
#include "net/NetClient.h"
#include "net/ResponseReader.h"
#include "platform/crypto/AESHelper.h"
#include "platform/crypto/CryptoError.h"

namespace fuzzdata {

// A pay configuration as the backend sends it.
struct PayConfig {
    int32_t product_id = 0;
    std::string currency;
    std::map<std::string, double> prices;
};
// Read through ResponseReader: nlohmann's own integer reader casts a float of any size.
void from_json(const nlohmann::json& j, PayConfig& c) {
    net::ResponseReader::Take(j, "product_id", c.product_id);
    net::ResponseReader::Take(j, "currency", c.currency);
    net::ResponseReader::Take(j, "prices", c.prices);
}

}  // namespace fuzzdata

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    if (size == 0) return 0;
    std::string rest(fuzzsupport::AsText(data + 1, size - 1));
    std::string body = rest;
    if (!(data[0] & 1)) {
        nlohmann::json env = {
            {"code", 200},
            {"data", platform::AESHelper::Encrypt(rest, net::NetClient::ResponseIV())}};
        body = env.dump();
    }
    auto api = net::ApiResp::Parse(body);
    if (!api || api->code != 200) return 0;
    std::string plain;
    try {
        plain = platform::AESHelper::Decrypt(api->data, net::NetClient::ResponseIV());
    } catch (const platform::CryptoError&) {
        return 0;
    }
    try {
        (void)net::ResponseReader::Parse(plain).get<fuzzdata::PayConfig>();
    } catch (const std::exception&) {
    }
    try {
        (void)net::ResponseReader::Parse(plain).get<nlohmann::json>();
    } catch (const std::exception&) {
    }
    return 0;
}
