/*
 * Turns the SDK's JSON string into one shared set of pay settings. instance() parses it on first
 * use and keeps the result in Slot; Set replaces that result, and the registered reset empties the
 * slot so that the next instance() parses again. A reference from instance() points into the slot
 * and must not be kept across a reset.
 */
#include "pay/ParamConfigs.h"

#include <optional>

#include "core/GameConfig.h"
#include "net/NetLog.h"
#include "net/ResponseReader.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "sdk/Sdk.h"
#include "sdk/SdkConst.h"

namespace pay {
namespace {

std::optional<ParamConfigs>& Slot() {
    static std::optional<ParamConfigs> configs;
    return configs;
}

const platform::ClassState::Registrar kReset("pay::ParamConfigs", [] { Slot().reset(); });

template <class T>
void Read(const nlohmann::json& doc, const char* key, T& out) {
    // Caught per key, so a member of the wrong kind keeps its default and the others are still
    // read.
    try {
        net::ResponseReader::Take(doc, key, out);
    } catch (const nlohmann::json::exception&) {
        platform::log::Warn(std::string("ParamConfigs: ") + key +
                            " of the SDK configuration has another kind; read as empty");
    }
}

}  // namespace

ParamConfigs ParamConfigs::Parse(std::string_view json) {
    ParamConfigs c;
    nlohmann::json doc = net::ResponseReader::Parse(json);
    if (doc.is_object()) {
        Read(doc, "privacy_url", c.privacy_url);
        Read(doc, "refund_url", c.refund_url);
        Read(doc, "mail", c.mail);
        Read(doc, "h5_mail_name", c.h5_mail_name);
        Read(doc, "trems_url", c.trems_url);
        Read(doc, "h5_url", c.h5_url);
        Read(doc, "h5_source_url", c.h5_source_url);
        Read(doc, "h5_tss_url", c.h5_tss_url);
        Read(doc, "h5_pay_channel", c.h5_pay_channel);
        Read(doc, "h5_currency", c.h5_currency);
        Read(doc, "pay_url", c.pay_url);
        Read(doc, "is_syn_release", c.is_syn_release);
    } else {
        platform::log::Warn("ParamConfigs: the SDK configuration is no JSON object");
    }
    while (!c.h5_tss_url.empty() && c.h5_tss_url.back() == '/') c.h5_tss_url.pop_back();
    // Trailing slashes are gone by now: "a//" has become "a", and a lone "/" has become empty, so
    // it takes the fallback as well.
    if (c.h5_tss_url.empty()) c.h5_tss_url = core::GameConfig::instance().H5TssUrl();
    return c;
}

const ParamConfigs& ParamConfigs::instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = Parse(sdk::Sdk::GetString(sdk::SdkConst::JSON_NAME, 0, ""));
        platform::log::Debug("ParamConfigs: backend " + net::NetLog::Url(slot->h5_tss_url) +
                             (slot->IsRUS() ? ", prices in roubles" : ""));
    }
    return *slot;
}

// Takes the values as given, without the trimming and fallback of Parse. Called before instance(),
// it keeps the SDK string from being read.
void ParamConfigs::Set(const ParamConfigs& configs) {
    Slot() = configs;
}

}  // namespace pay
