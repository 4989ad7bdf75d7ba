/*
 * Turns each supported value type into text and stores it in one ParamMap, which ToJson later
 * writes out as a JSON object. The Put calls return the event itself, so they can be chained.
 */
#include "sdk/AdEvent.h"

namespace sdk {

// This overload is needed: without it a string literal would convert to bool and be sent as
// "True".
AdEvent& AdEvent::Put(std::string_view key, const char* value) {
    params_.Put(key, value ? std::optional<std::string>(value) : std::nullopt);
    return *this;
}
AdEvent& AdEvent::Put(std::string_view key, std::string_view value) {
    params_.Put(key, std::string(value));
    return *this;
}
AdEvent& AdEvent::Put(std::string_view key, const std::string& value) {
    params_.Put(key, value);
    return *this;
}
AdEvent& AdEvent::Put(std::string_view key, int value) {
    params_.Put(key, std::to_string(value));
    return *this;
}
AdEvent& AdEvent::Put(std::string_view key, int64_t value) {
    params_.Put(key, std::to_string(value));
    return *this;
}
AdEvent& AdEvent::Put(std::string_view key, bool value) {
    params_.Put(key, std::string(value ? "True" : "False"));
    return *this;
}
AdEvent& AdEvent::Put(const KeyValues& map) {
    // A key already present throws partway through, and the pairs before it stay in the event.
    for (const auto& [k, v] : map) params_.Put(k, v);
    return *this;
}

AdEvent& AdEvent::Put1(const ParamValue& value) {
    // A none value is not skipped here as it is in Put12, and a second value for the same key
    // throws.
    params_.Put(ExtKey1, value.text());
    return *this;
}
AdEvent& AdEvent::Put2(const ParamValue& value) {
    params_.Put(ExtKey2, value.text());
    return *this;
}
AdEvent& AdEvent::Put12(const ParamValue& value1, const ParamValue& value2) {
    if (!value1.isNone()) Put1(value1);
    if (!value2.isNone()) Put2(value2);
    return *this;
}

nlohmann::ordered_json AdEvent::ToJson() const {
    auto doc = nlohmann::ordered_json::object();
    params_.AppendTo(doc);
    return doc;
}

std::string AdEvent::ToJsonText() const {
    // Compact output; invalid UTF-8 is written as the replacement character, where dump's default
    // would throw.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AdEvent::CheckToJson(const AdEvent* event) {
    return event ? event->ToJsonText() : "{}";
}

}  // namespace sdk
