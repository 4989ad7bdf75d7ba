#pragma once
// One analytics event for the native SDK: a source number, a name and string
// parameters in insertion order. Commit() sends
//   Do("track", src, false, {"eventName": name, <parameters as JSON strings>...})
// A parameter named "eventName" replaces the name in the sent object.
// Put rules as ParamMap (a repeated key throws ParamMap::DuplicateKey).

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/ParamMap.h"
#include "sdk/ParamValue.h"

namespace sdk {

class SdkTrack {
  public:
    static constexpr std::string_view EVENT_NAME = "eventName";
    static constexpr std::string_view EbKey1 = "eb_key1";
    static constexpr std::string_view EbKey2 = "eb_key2";

    SdkTrack(int src, std::string name) : _src(src), _name(std::move(name)) {}

    // A null value removes the key.
    SdkTrack& Put(std::string_view key, const char* value);
    SdkTrack& Put(std::string_view key, std::string_view value);
    SdkTrack& Put(std::string_view key, const std::string& value);
    SdkTrack& Put(std::string_view key, int value);
    SdkTrack& Put(std::string_view key, int64_t value);
    SdkTrack& Put(std::string_view key, bool value);  // "True" / "False"
    SdkTrack& Put(const KeyValues& map);

    SdkTrack& Put1(const ParamValue& value);
    SdkTrack& Put2(const ParamValue& value);
    // A none string is skipped.
    SdkTrack& Put12(const ParamValue& value1, const ParamValue& value2);

    void Commit() const;
    // The JSON text Commit() sends.
    std::string ToJsonText() const;

    int src() const { return _src; }
    const std::string& name() const { return _name; }
    const ParamMap& parameters() const { return _dictionary; }

    static SdkTrack Track512(std::string name, const ParamValue& value1, const ParamValue& value2,
                             const KeyValues& keyValues = {});
    static void Track512Commit(std::string name, const ParamValue& value1, const ParamValue& value2,
                               const KeyValues& keyValues = {});
    static SdkTrack Track513(std::string name, const ParamValue& value1, const ParamValue& value2,
                             const KeyValues& keyValues = {});
    static void Track513Commit(std::string name, const ParamValue& value1, const ParamValue& value2,
                               const KeyValues& keyValues = {});

  private:
    int _src;
    std::string _name;
    ParamMap _dictionary;
};

}  // namespace sdk
