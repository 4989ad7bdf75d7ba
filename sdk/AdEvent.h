#pragma once
// Extra data sent with an ad request: string pairs in insertion order, each key
// once (ParamMap rules: a repeated key throws ParamMap::DuplicateKey). Placements
// put "ext_key1" into the event they are given, so an event serves one request.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/ParamMap.h"
#include "sdk/ParamValue.h"

namespace sdk {

class AdEvent {
  public:
    static constexpr std::string_view ExtKey1 = "ext_key1";
    static constexpr std::string_view ExtKey2 = "ext_key2";

    // A null value removes the key.
    AdEvent& Put(std::string_view key, const char* value);
    AdEvent& Put(std::string_view key, std::string_view value);
    AdEvent& Put(std::string_view key, const std::string& value);
    AdEvent& Put(std::string_view key, int value);
    AdEvent& Put(std::string_view key, int64_t value);
    AdEvent& Put(std::string_view key, bool value);  // "True" / "False"
    AdEvent& Put(const KeyValues& map);

    AdEvent& Put1(const ParamValue& value);
    AdEvent& Put2(const ParamValue& value);
    // A none string is skipped.
    AdEvent& Put12(const ParamValue& value1, const ParamValue& value2);

    // The pairs as a JSON object of strings, in order.
    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // The request text of an optional event: its JSON text, or "{}" without one.
    static std::string CheckToJson(const AdEvent* event);

    const ParamMap& parameters() const { return params_; }

  private:
    ParamMap params_;
};

}  // namespace sdk
