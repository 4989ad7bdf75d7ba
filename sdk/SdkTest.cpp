/*
 * Keeps the SDK's test switches and the configuration text they come from, and answers typed
 * lookups in that text. Init fetches the text, derives the switches from it and passes the
 * combined result to the receiver, so a receiver has to be set before Init to be called. The later
 * setters change one switch here and pass it on through Mgr.
 */
#include "sdk/SdkTest.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/ClassState.h"
#include "sdk/Mgr.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkLog.h"

namespace sdk {

std::string SdkTest::testConfig;
std::atomic<bool> SdkTest::NeedLog{false};
std::atomic<bool> SdkTest::TestMode{false};

namespace {

struct State {
    std::function<void(bool)> receiver;
    bool frameworkLog = true;  // the utilities' switch starts on
};

State& S() {
    static State s;
    return s;
}

// Puts the state back to its starting values and drops the receiver as well.
const platform::ClassState::Registrar kReset("sdk::SdkTest", [] {
    SdkTest::testConfig.clear();
    SdkTest::NeedLog = false;
    SdkTest::TestMode = false;
    S() = State{};
});

template <class T>
bool Read(const nlohmann::json& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) return false;
        // A value that does not fit the requested type is the wrong type too.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return false;
        // The check above must come first: 2^63 would turn negative in this conversion. For T =
        // int, 3000000000 converts well and is then refused by the range test.
        int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
    } else {
        // Only double gets here; a whole number such as 3 is accepted and read as 3.0.
        if (!v.is_number()) return false;
    }
    out = v.get<T>();
    return true;
}

}  // namespace

void SdkTest::Init() {
    testConfig = Mgr::GetString(SdkConst::TEST_CONFIG, 0, "");
    // Needs the testConfig just read. Either spelling can turn a switch on, and a false in the
    // text turns nothing off.
    NeedLog = NeedLog || GetTest("tavrolog", false);
    NeedLog = NeedLog || GetTest("log", false);
    TestMode = TestMode || GetTest("TestMode", false);
    TestMode = TestMode || GetTest("testmode", false);
    if (NeedLog) {
        SdkLog::Log("testConfig--", testConfig, "NeedLog=", NeedLog.load(),
                    "TestMode=", TestMode.load());
    }
    bool frameworkLog = TestMode || NeedLog;
    S().frameworkLog = frameworkLog;
    if (S().receiver) S().receiver(frameworkLog);
}

void SdkTest::SetTavroLog(bool isLog) {
    NeedLog = isLog;
    Mgr::Set(SdkConst::TAVRO_LOG, 0, isLog, "", SdkObject{});
}

void SdkTest::SetTestMode(bool isTestMode) {
    TestMode = isTestMode;
    Mgr::Set(SdkConst::TEST_MODE, 0, isTestMode, "", SdkObject{});
}

template <class T>
T SdkTest::GetTest(std::string_view testKey, T defaultVal) {
    if (testConfig.empty() || testKey.empty()) return defaultVal;
    // With exceptions off, bad text gives a discarded value instead of a throw. Nothing is cached,
    // so a changed testConfig counts at once.
    auto doc = nlohmann::json::parse(testConfig, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return defaultVal;
    auto it = doc.find(testKey);
    if (it == doc.end()) return defaultVal;
    T value{};
    return Read(*it, value) ? value : defaultVal;
}

// The template's body is visible only here, so a further type needs its own line to link.
template bool SdkTest::GetTest<bool>(std::string_view, bool);
template int SdkTest::GetTest<int>(std::string_view, int);
template int64_t SdkTest::GetTest<int64_t>(std::string_view, int64_t);
template double SdkTest::GetTest<double>(std::string_view, double);
template std::string SdkTest::GetTest<std::string>(std::string_view, std::string);

void SdkTest::SetLogSwitchReceiver(std::function<void(bool)> receiver) {
    S().receiver = std::move(receiver);
}

bool SdkTest::FrameworkLogSwitch() {
    return S().frameworkLog;
}

}  // namespace sdk
