/*
 * Reads the bridge description, a JSON object that names the Java classes, the instance field and
 * the methods, and spreads it over static strings. AndroidBridge calls by the bridge names, and
 * AndroidCall matches incoming calls against the ILane names. build has to run before either is
 * used; its results stay until the next build or a class-state reset.
 */
#include "sdk/AndroidClass.h"

#include <array>
#include <utility>

#include "core/JsonText.h"
#include "platform/engine/ClassState.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkLog.h"

namespace sdk {

// Keeps the raw text even when it cannot be used, so Log can still show what was received.
std::string AndroidClass::jsonString;
// Set only once the text has proved to be a JSON object, which is how Log tells a good read from a
// failed one.
std::optional<nlohmann::json> AndroidClass::jObject;
std::string AndroidClass::BridgeClass;
std::string AndroidClass::BridgeInstance;
std::string AndroidClass::BridgeOnMethod, AndroidClass::BridgeDoMethod,
    AndroidClass::BridgeIsMethod, AndroidClass::BridgeJumpMethod, AndroidClass::BridgeSetMethod,
    AndroidClass::BridgeGetIntMethod, AndroidClass::BridgeGetStringMethod,
    AndroidClass::BridgeGetLongMethod, AndroidClass::BridgeGetFloatMethod,
    AndroidClass::BridgeGetDoubleMethod, AndroidClass::BridgeGetObjectMethod;
std::string AndroidClass::ILaneClass;
std::string AndroidClass::ILaneOnMethod, AndroidClass::ILaneDoMethod, AndroidClass::ILaneIsMethod,
    AndroidClass::ILaneJumpMethod, AndroidClass::ILaneSetMethod, AndroidClass::ILaneGetIntMethod,
    AndroidClass::ILaneGetStringMethod, AndroidClass::ILaneGetLongMethod,
    AndroidClass::ILaneGetFloatMethod, AndroidClass::ILaneGetDoubleMethod,
    AndroidClass::ILaneGetObjectMethod;

namespace {

using C = SdkConst;

// Method-name key of the description, the bridge's field, the receiver's field.
struct MethodNames {
    // The same key is looked up in both the "bridge" and the "ILane" section.
    std::string_view key;
    std::string* bridge;
    std::string* lane;
};

// The rows hold addresses of the static fields, so writing through a returned copy changes the
// fields themselves. ClearNames and build both walk this table, so a new operation needs a row
// here to be filled and cleared.
std::array<MethodNames, 11> Methods() {
    using A = AndroidClass;
    return {{{C::METHOD_ON, &A::BridgeOnMethod, &A::ILaneOnMethod},
             {C::METHOD_DO, &A::BridgeDoMethod, &A::ILaneDoMethod},
             {C::METHOD_IS, &A::BridgeIsMethod, &A::ILaneIsMethod},
             {C::METHOD_JUMP, &A::BridgeJumpMethod, &A::ILaneJumpMethod},
             {C::METHOD_SET, &A::BridgeSetMethod, &A::ILaneSetMethod},
             {C::METHOD_GET_INT, &A::BridgeGetIntMethod, &A::ILaneGetIntMethod},
             {C::METHOD_GET_STRING, &A::BridgeGetStringMethod, &A::ILaneGetStringMethod},
             {C::METHOD_GET_LONG, &A::BridgeGetLongMethod, &A::ILaneGetLongMethod},
             {C::METHOD_GET_FLOAT, &A::BridgeGetFloatMethod, &A::ILaneGetFloatMethod},
             {C::METHOD_GET_DOUBLE, &A::BridgeGetDoubleMethod, &A::ILaneGetDoubleMethod},
             {C::METHOD_GET_OBJECT, &A::BridgeGetObjectMethod, &A::ILaneGetObjectMethod}}};
}

void ClearNames() {
    // These three have no row in Methods and are cleared by hand.
    AndroidClass::BridgeClass.clear();
    AndroidClass::BridgeInstance.clear();
    AndroidClass::ILaneClass.clear();
    for (auto& m : Methods()) {
        m.bridge->clear();
        m.lane->clear();
    }
}

const platform::ClassState::Registrar kReset("sdk::AndroidClass", [] {
    AndroidClass::jsonString.clear();
    AndroidClass::jObject.reset();
    ClearNames();
});

// Gives "" for a missing member, for one that is not a string, such as {"clazz": 5}, and for a
// parent that is not an object.
std::string Member(const nlohmann::json& obj, std::string_view name) {
    if (!obj.is_object()) return "";
    auto it = obj.find(name);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool AndroidClass::build(platform::NativeInterop& interop) {
    // Old results go first, so a build that fails leaves no names from an earlier description.
    jObject.reset();
    ClearNames();
    // "null" is valid JSON but not an object: without an activity, or with an answer that is not
    // text, the check below fails and build returns false.
    jsonString = "null";
    if (auto activity = interop.CurrentActivity()) {
        auto text = interop.Call(activity, "toString", {}, platform::NativeType::String);
        if (auto* s = std::get_if<std::string>(&text)) jsonString = *s;
    }
    auto doc = core::JsonText::Parse(jsonString);
    if (!doc.is_object()) {
        SdkLog::LogError(true, "clazz: the bridge description is not a JSON object: ", jsonString);
        return false;
    }
    jObject = doc;
    // A JSON null takes the place of an absent section. Member then returns "" for each name in
    // it, and the build goes on.
    static const nlohmann::json kNone;
    const auto& bridge = doc.contains("bridge") ? doc["bridge"] : kNone;
    const auto& lane = doc.contains("ILane") ? doc["ILane"] : kNone;
    BridgeClass = Member(bridge, "clazz");
    BridgeInstance = Member(bridge, "instance");
    ILaneClass = Member(lane, "clazz");
    for (auto& m : Methods()) {
        *m.bridge = Member(bridge, m.key);
        *m.lane = Member(lane, m.key);
    }
    // True means the text was a JSON object, not that each name was found; a name that was not is
    // left empty.
    return true;
}

void AndroidClass::Log() {
    if (jObject) {
        // The -1 keeps the dump on one line, and the replace handler swaps invalid UTF-8 for a
        // substitute character where the default would throw.
        SdkLog::Log("clazz: ",
                    jObject->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } else {
        // Before the first build, or after a reset, this text is empty.
        SdkLog::LogWarning(true, "clazz: ", jsonString);
    }
}

}  // namespace sdk
