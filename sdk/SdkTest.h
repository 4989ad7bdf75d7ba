#pragma once
// The SDK test switches, read at start-up from the bridge's test configuration
// (a JSON object as text). NeedLog turns on the SDK log; TestMode the test mode.
// The switches are read from any thread; they are written on the main thread.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace sdk {

class SdkTest {
  public:
    static std::string testConfig;      // the test configuration text
    static std::atomic<bool> NeedLog;   // false at start
    static std::atomic<bool> TestMode;  // false at start

    // Reads the test configuration from the bridge and sets the switches (only ever
    // on: a switch already set stays set), then hands "TestMode or NeedLog" to the
    // framework's log switch.
    static void Init();
    static bool IsNeedLog() { return NeedLog; }
    static void SetTavroLog(bool isLog);
    static void SetTestMode(bool isTestMode);

    // The value under testKey in testConfig, or defaultVal when testConfig or testKey
    // is empty, the text is not a JSON object, the key is missing or of another type.
    // T: bool, int, int64_t, double or std::string.
    template <class T>
    static T GetTest(std::string_view testKey, T defaultVal);
    static std::string GetTest(std::string_view testKey, const char* defaultVal) {
        return GetTest<std::string>(testKey, std::string(defaultVal));
    }

    // Who receives the framework log switch (the utilities' IsLog). Without a
    // receiver the value is only kept in FrameworkLogSwitch().
    static void SetLogSwitchReceiver(std::function<void(bool)> receiver);
    static bool FrameworkLogSwitch();
};

}  // namespace sdk
