// A stored data option (Base64 of its JSON text) as SDataManager::LoadData reads it.
// The first byte picks the form: odd, the rest is stored as it stands; even, the
// rest is Base64-encoded first, so the JSON and the option's own reader are reached.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsMgr.h"
#include "core/SDataManager.h"
#include "fuzz/support/FuzzSetup.h"
#include "platform/crypto/Crypto.h"

namespace {

// The shapes options hold: numbers, text, lists and maps. Numbers are floating:
// nlohmann's integer reader casts a stored float of any size without a check.
struct OptionData {
    double level = 0;
    float volume = 1;
    bool tutorial = false;
    std::string name;
    std::vector<std::string> unlocked;
    std::map<std::string, double> counters;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OptionData, level, volume, tutorial, name, unlocked,
                                                counters)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    if (size == 0) return 0;
    std::string rest(fuzzsupport::AsText(data + 1, size - 1));
    std::string stored = (data[0] & 1)
                             ? rest
                             : platform::Crypto::Base64Encode(platform::ByteView(
                                   reinterpret_cast<const uint8_t*>(rest.data()), rest.size()));

    core::SDataOption<OptionData> typed;
    typed.name = std::string(core::SDataManager::SaveKey) + "fuzz";
    core::SDataOption<nlohmann::json> any;
    any.name = typed.name;
    core::PlayerPrefsMgr::SetString(typed.name, stored);
    core::SDataManager::instance().LoadData(typed);
    core::SDataManager::instance().LoadData(any);
    (void)typed.GetStoreObject().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
