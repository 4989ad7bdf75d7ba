// JSON the SDK layer reads from the bridge: the test configuration (SdkTest) and
// the A/B test table the built-in bridge answers typed values from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonText.h"
#include "fuzz/support/FuzzSetup.h"
#include "sdk/FixedAndroidProxy.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkTest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    std::string text(fuzzsupport::AsText(data, size));

    // Keys the game asks for, and the first few the text itself holds.
    std::vector<std::string> keys = {"log", "tavrolog", "TestMode", "value_state", "zs_k"};
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end() && keys.size() < 12; ++it)
            keys.push_back(it.key());
    }

    sdk::SdkTest::testConfig = text;
    for (const auto& key : keys) {
        (void)sdk::SdkTest::GetTest<bool>(key, false);
        (void)sdk::SdkTest::GetTest<int>(key, 0);
        (void)sdk::SdkTest::GetTest<int64_t>(key, 0);
        (void)sdk::SdkTest::GetTest<double>(key, 0.0);
        (void)sdk::SdkTest::GetTest<std::string>(key, std::string());
    }
    sdk::SdkTest::testConfig.clear();

    // The table is built in or a developer's override, never outside text; copying a
    // document nested beyond what outside readers accept is not what is tested here.
    if (doc.is_discarded() || !core::JsonText::WithinDepth(text)) return 0;
    sdk::FixedAndroidProxy::SetTestJson(doc);
    sdk::FixedAndroidProxy bridge;
    for (const auto& key : keys) {
        (void)bridge.GetInt(sdk::SdkConst::AB_INT_VALUE, 0, key);
        (void)bridge.GetFloat(sdk::SdkConst::AB_FLOAT_VALUE, 0, key);
        (void)bridge.GetDouble(sdk::SdkConst::AB_FLOAT_VALUE, 0, key);
        (void)bridge.GetString(sdk::SdkConst::AB_STRING_VALUE, 0, key);
        (void)bridge.Is(sdk::SdkConst::AB_BOOLEAN_VALUE, 0, key);
    }
    (void)bridge.Is(sdk::SdkConst::ALLOW_GAME_FUN, 0, "");
    sdk::FixedAndroidProxy::SetTestJson(nlohmann::ordered_json::object());
    return 0;
}
