#pragma once
// The callback receiver of the native Android bridge: a Java interface proxy whose
// methods (named by the bridge description's "ILane") the native side calls on its
// own thread. Each call is decoded by position, handed to the registered callbacks
// of its type, and the answer goes back boxed.
//
//   on, is, getInt ... getObject: [key, int, string]
//   do: [key, int, bool, string]   jump: [key, string, int]
//   set: [key, int, bool, string, object]
//
// A missing string reads as "". An int or bool that cannot be read gives an SDK
// error line "AndroidCall.<Op>(<args>) parameter is invalid :<why>" and the default
// answer, without calling anything; so does (silently) an empty key.
// Registered callbacks run on the native thread: they must queue their work to the
// main thread (MainThreadQueue).

#include <memory>
#include <string>
#include <vector>

#include "platform/services/NativeInterop.h"
#include "sdk/BridgeActions.h"

namespace sdk {

class AndroidCall : public platform::NativeProxyHandler {
  public:
    AndroidCall() = default;

    // The last receiver created (the one handed to the native side).
    static std::shared_ptr<AndroidCall> Get();
    static void SetCurrent(std::shared_ptr<AndroidCall> receiver);

    platform::NativeValue Invoke(const std::string& methodName,
                                 const std::vector<platform::NativeValue>& args) override;

    BridgeActions& Actions() { return actions_; }

  private:
    BridgeActions actions_;
};

}  // namespace sdk
