#pragma once
// The engine's interop with the phone's Java runtime, as the SDK bridge needs it:
// the current activity, static fields, method calls with boxed arguments, and
// interface proxies through which native code calls back into the game.
//
// No Java runtime exists on the desktop: instance() is null unless something
// (a test's fake native side, a phone port) installs an implementation.
//
// Calling rules:
// - Every operation may throw NativeError when the native side fails (missing
//   class, field or method, a Java exception). Callers decide what a failure means.
// - Proxy handlers are called on the native side's own thread.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// An object living in the native runtime (a Java object), held by handle.
class NativeObject {
  public:
    virtual ~NativeObject() = default;
    // Java's toString(); empty when the object has no text.
    virtual std::string ToString() const = 0;
};
using NativeObjectPtr = std::shared_ptr<NativeObject>;

// A boxed argument or result. The alternative is the Java box it stands for:
// bool = java.lang.Boolean, int32_t = Integer, int64_t = Long, float = Float,
// double = Double, std::string = String; monostate is null.
using NativeValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 NativeObjectPtr>;

// What a call is expected to return.
enum class NativeType { Void, Boolean, Int, Long, Float, Double, String, Object };

class NativeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receives the calls of a Java interface proxy.
class NativeProxyHandler {
  public:
    virtual ~NativeProxyHandler() = default;
    // One call of an interface method by the native side; returns the boxed answer.
    virtual NativeValue Invoke(const std::string& methodName,
                               const std::vector<NativeValue>& args) = 0;

  protected:
    // What the interop does with a method the handler does not know: nothing, null.
    NativeValue DefaultInvoke(const std::string& methodName, const std::vector<NativeValue>& args);
};

class NativeInterop {
  public:
    virtual ~NativeInterop() = default;

    // The running activity object; null when there is none.
    virtual NativeObjectPtr CurrentActivity() = 0;
    // Static object field of a class. Throws NativeError when the class or field is missing.
    virtual NativeObjectPtr GetStaticObjectField(const std::string& className,
                                                 const std::string& fieldName) = 0;
    // Calls an instance method with boxed arguments. The result holds the box of
    // `result` (monostate for Void or a null answer).
    virtual NativeValue Call(const NativeObjectPtr& target, const std::string& method,
                             const std::vector<NativeValue>& args, NativeType result) = 0;
    // A Java object implementing `interfaceName` whose calls go to `handler`.
    virtual NativeObjectPtr CreateProxy(const std::string& interfaceName,
                                        std::shared_ptr<NativeProxyHandler> handler) = 0;

    // The installed interop, or null (desktop).
    static NativeInterop* instance();
    static void Install(std::shared_ptr<NativeInterop> interop);
};

}  // namespace platform
