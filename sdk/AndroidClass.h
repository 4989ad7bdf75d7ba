#pragma once
// The native bridge description: which Java class and static field hold the
// native bridge object, which Java methods implement the eleven bridge methods,
// and which Java interface (and method names) the callback receiver implements.
// It is the text of the current activity's toString(), one JSON object:
//   {"bridge": {"clazz": ..., "instance": ..., "on": ..., ..., "getObject": ...},
//    "ILane":  {"clazz": ..., "on": ..., ..., "getObject": ...}}
// Class-wide; filled by build() on the main thread.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/NativeInterop.h"

namespace sdk {

class AndroidClass {
  public:
    static std::string jsonString;                 // the description text
    static std::optional<nlohmann::json> jObject;  // set when the text is a JSON object

    static std::string BridgeClass;
    static std::string BridgeInstance;
    static std::string BridgeOnMethod, BridgeDoMethod, BridgeIsMethod, BridgeJumpMethod,
        BridgeSetMethod, BridgeGetIntMethod, BridgeGetStringMethod, BridgeGetLongMethod,
        BridgeGetFloatMethod, BridgeGetDoubleMethod, BridgeGetObjectMethod;
    static std::string ILaneClass;
    static std::string ILaneOnMethod, ILaneDoMethod, ILaneIsMethod, ILaneJumpMethod, ILaneSetMethod,
        ILaneGetIntMethod, ILaneGetStringMethod, ILaneGetLongMethod, ILaneGetFloatMethod,
        ILaneGetDoubleMethod, ILaneGetObjectMethod;

    // Reads the description from the current activity. Returns false (names left
    // empty, with an SDK error line) when there is no readable description.
    // May throw platform::NativeError from the interop.
    static bool build(platform::NativeInterop& interop);
    // Logs the description; a forced warning when there is none.
    static void Log();
};

}  // namespace sdk
