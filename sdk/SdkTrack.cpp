/*
 * Builds analytics events and sends them as JSON through Sdk::Do. The Put methods turn values into
 * strings and return the event for chaining; nothing leaves until Commit, which renders the event
 * and does not clear it, so a second call sends it again. The Track functions all build through
 * Make.
 */
#include "sdk/SdkTrack.h"

#include "sdk/Sdk.h"
#include "sdk/SdkConst.h"

namespace sdk {

// Without this overload a string literal would choose the bool one, since pointer to bool is a
// standard conversion and beats building a string_view.
SdkTrack& SdkTrack::Put(std::string_view key, const char* value) {
    _dictionary.Put(key, value ? std::optional<std::string>(value) : std::nullopt);
    return *this;
}
SdkTrack& SdkTrack::Put(std::string_view key, std::string_view value) {
    _dictionary.Put(key, std::string(value));
    return *this;
}
SdkTrack& SdkTrack::Put(std::string_view key, const std::string& value) {
    _dictionary.Put(key, value);
    return *this;
}
SdkTrack& SdkTrack::Put(std::string_view key, int value) {
    _dictionary.Put(key, std::to_string(value));
    return *this;
}
SdkTrack& SdkTrack::Put(std::string_view key, int64_t value) {
    _dictionary.Put(key, std::to_string(value));
    return *this;
}
SdkTrack& SdkTrack::Put(std::string_view key, bool value) {
    _dictionary.Put(key, std::string(value ? "True" : "False"));
    return *this;
}
SdkTrack& SdkTrack::Put(const KeyValues& map) {
    for (const auto& [k, v] : map) _dictionary.Put(k, v);
    return *this;
}

SdkTrack& SdkTrack::Put1(const ParamValue& value) {
    _dictionary.Put(EbKey1, value.text());
    return *this;
}
SdkTrack& SdkTrack::Put2(const ParamValue& value) {
    _dictionary.Put(EbKey2, value.text());
    return *this;
}
// Each slot is judged alone, so a none value1 still lets value2 go under EbKey2.
SdkTrack& SdkTrack::Put12(const ParamValue& value1, const ParamValue& value2) {
    if (!value1.isNone()) Put1(value1);
    if (!value2.isNone()) Put2(value2);
    return *this;
}

std::string SdkTrack::ToJsonText() const {
    nlohmann::ordered_json doc;
    // Set before the parameters, so the name leads the object and a parameter of the same key can
    // replace it.
    doc[std::string(EVENT_NAME)] = _name;
    _dictionary.AppendTo(doc);
    // One compact line; invalid UTF-8 is replaced instead of making dump throw.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SdkTrack::Commit() const {
    Sdk::Do(SdkConst::TRACK, _src, false, ToJsonText());
}

namespace {

SdkTrack Make(int src, std::string name, const ParamValue& v1, const ParamValue& v2,
              const KeyValues& keyValues) {
    SdkTrack t(src, std::move(name));
    // The two values go in first, so an "eb_key1" in keyValues counts as a repeated key when v1
    // was given.
    t.Put12(v1, v2);
    t.Put(keyValues);
    return t;
}

}  // namespace

SdkTrack SdkTrack::Track512(std::string name, const ParamValue& value1, const ParamValue& value2,
                            const KeyValues& keyValues) {
    return Make(512, std::move(name), value1, value2, keyValues);
}
void SdkTrack::Track512Commit(std::string name, const ParamValue& value1, const ParamValue& value2,
                              const KeyValues& keyValues) {
    Make(512, std::move(name), value1, value2, keyValues).Commit();
}
SdkTrack SdkTrack::Track513(std::string name, const ParamValue& value1, const ParamValue& value2,
                            const KeyValues& keyValues) {
    return Make(513, std::move(name), value1, value2, keyValues);
}
void SdkTrack::Track513Commit(std::string name, const ParamValue& value1, const ParamValue& value2,
                              const KeyValues& keyValues) {
    Make(513, std::move(name), value1, value2, keyValues).Commit();
}

}  // namespace sdk
