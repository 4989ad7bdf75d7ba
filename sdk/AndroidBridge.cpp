/*
 * Encodes the IBridge operations as Java calls: the arguments are boxed, Call invokes the method
 * on the native object, and As unpacks the answer or puts the SdkConst default in its place.
 * Create has to come first, since it fills the method names through AndroidClass::build and finds
 * the object that calls go to. Traffic the other way enters through the AndroidCall receiver that
 * Create installs.
 */
#include "sdk/AndroidBridge.h"

#include "sdk/AndroidClass.h"
#include "sdk/SdkConst.h"

namespace sdk {
namespace {

using platform::NativeType;
using platform::NativeValue;

// T is deduced from the default alone, so the type of the default decides which answer is
// accepted. Nothing is converted: an int32_t answer to a GetLong call gives the default.
template <class T>
T As(const NativeValue& v, T def) {
    if (auto* p = std::get_if<T>(&v)) return *p;
    return def;
}

// Makes an owned string, the form in which As and AndroidCall look for text in a NativeValue.
NativeValue Str(std::string_view s) {
    return std::string(s);
}

}  // namespace

std::unique_ptr<AndroidBridge> AndroidBridge::Create(platform::NativeInterop& interop) {
    // The names must be loaded first, as the lookup of the native object below already uses
    // BridgeClass and BridgeInstance.
    if (!AndroidClass::build(interop))
        throw platform::NativeError("the native bridge description is unreadable");
    std::unique_ptr<AndroidBridge> bridge(new AndroidBridge(interop));
    bridge->_nativeBridgeObject =
        interop.GetStaticObjectField(AndroidClass::BridgeClass, AndroidClass::BridgeInstance);
    if (!bridge->_nativeBridgeObject)
        throw platform::NativeError("no native bridge object in " + AndroidClass::BridgeClass);
    bridge->call_ = std::make_shared<AndroidCall>();
    // The receiver is stored in call_ and made current before Set hands its proxy over, so a
    // callback that arrives during Set finds both in place.
    AndroidCall::SetCurrent(bridge->call_);
    auto receiver = interop.CreateProxy(AndroidClass::ILaneClass, bridge->call_);
    bridge->Set(SdkConst::GAME, 0, false, "", receiver);
    return bridge;
}

// Shared route of the operations. Nothing is caught here, so an interop error leaves the operation
// that made the call.
NativeValue AndroidBridge::Call(const std::string& method, std::vector<NativeValue> args,
                                NativeType result) {
    return interop_.Call(_nativeBridgeObject, method, args, result);
}

void AndroidBridge::On(std::string_view key, int intValue, std::string_view strValue) {
    Call(AndroidClass::BridgeOnMethod, {Str(key), int32_t{intValue}, Str(strValue)},
         NativeType::Void);
}

void AndroidBridge::Do(std::string_view key, int intValue, bool boolValue,
                       std::string_view strValue) {
    Call(AndroidClass::BridgeDoMethod, {Str(key), int32_t{intValue}, boolValue, Str(strValue)},
         NativeType::Void);
}

// An answer that is not a boolean reads as false, so the caller cannot tell it from a real no.
bool AndroidBridge::Is(std::string_view key, int intValue, std::string_view strValue) {
    return As(Call(AndroidClass::BridgeIsMethod, {Str(key), int32_t{intValue}, Str(strValue)},
                   NativeType::Boolean),
              false);
}

bool AndroidBridge::Jump(std::string_view key, std::string_view strValue, int intValue) {
    // The string goes before the int here, unlike in the other operations; AndroidCall reads a
    // jump in the same order.
    return As(Call(AndroidClass::BridgeJumpMethod, {Str(key), Str(strValue), int32_t{intValue}},
                   NativeType::Boolean),
              false);
}

void AndroidBridge::Set(std::string_view key, int intValue, bool boolValue,
                        std::string_view strValue, const SdkObject& anyObject) {
    // SdkObject already carries the Java box of a plain value (Integer, Long, Float,
    // Double, Boolean, String); native objects and null pass as they are.
    Call(AndroidClass::BridgeSetMethod,
         {Str(key), int32_t{intValue}, boolValue, Str(strValue), anyObject}, NativeType::Void);
}

int AndroidBridge::GetInt(std::string_view key, int intValue, std::string_view strValue) {
    return As(Call(AndroidClass::BridgeGetIntMethod, {Str(key), int32_t{intValue}, Str(strValue)},
                   NativeType::Int),
              int32_t{SdkConst::DEFAULT_INT});
}

std::string AndroidBridge::GetString(std::string_view key, int intValue,
                                     std::string_view strValue) {
    return As(Call(AndroidClass::BridgeGetStringMethod,
                   {Str(key), int32_t{intValue}, Str(strValue)}, NativeType::String),
              std::string(SdkConst::DEFAULT_STRING));
}

int64_t AndroidBridge::GetLong(std::string_view key, int intValue, std::string_view strValue) {
    return As(Call(AndroidClass::BridgeGetLongMethod, {Str(key), int32_t{intValue}, Str(strValue)},
                   NativeType::Long),
              SdkConst::DEFAULT_LONG);
}

float AndroidBridge::GetFloat(std::string_view key, int intValue, std::string_view strValue) {
    return As(Call(AndroidClass::BridgeGetFloatMethod, {Str(key), int32_t{intValue}, Str(strValue)},
                   NativeType::Float),
              SdkConst::DEFAULT_FLOAT);
}

double AndroidBridge::GetDouble(std::string_view key, int intValue, std::string_view strValue) {
    return As(Call(AndroidClass::BridgeGetDoubleMethod,
                   {Str(key), int32_t{intValue}, Str(strValue)}, NativeType::Double),
              SdkConst::DEFAULT_DOUBLE);
}

SdkObject AndroidBridge::GetObject(std::string_view key, int intValue, std::string_view strValue) {
    // The answer is passed on without As or a default, so the caller has to check which type it
    // holds, including none.
    return Call(AndroidClass::BridgeGetObjectMethod, {Str(key), int32_t{intValue}, Str(strValue)},
                NativeType::Object);
}

}  // namespace sdk
