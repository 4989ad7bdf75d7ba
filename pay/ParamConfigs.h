#pragma once
// The shell's server settings: addresses of the legal pages, the payment pages and
// the backend, and the switches of the payment side. Read once, on first use, from
// the SDK's configuration JSON ("util_getConfigJson"); only the members below are
// taken, a member of another kind reads as empty (logged).
//
// Main thread only. A class-state reset forgets the copy (the next use reads again).

#include <cstdint>
#include <string>
#include <string_view>

namespace pay {

struct ParamConfigs {
    std::string privacy_url;
    std::string refund_url;
    std::string mail;
    std::string h5_mail_name;
    std::string trems_url;  // the terms page (spelled so by the SDK)
    std::string h5_url;
    std::string h5_source_url;
    std::string h5_tss_url;  // backend base URL: "https://host[:port]", no slash at the end
    std::string h5_pay_channel;
    std::string h5_currency;  // "RUS": prices are shown in roubles
    std::string pay_url;
    int32_t is_syn_release = 0;

    bool IsReleasePay() const { return is_syn_release == 1; }
    bool IsRUS() const { return h5_currency == "RUS"; }

    // The settings of this run (read on first use).
    static const ParamConfigs& instance();
    // Replaces them (a tool, a test).
    static void Set(const ParamConfigs& configs);
    // Reads the members from a configuration JSON text; a text that is no JSON object
    // gives empty settings. h5_tss_url loses a slash at its end, and falls back to the
    // game configuration's backend when the text has none.
    static ParamConfigs Parse(std::string_view json);
};

}  // namespace pay
