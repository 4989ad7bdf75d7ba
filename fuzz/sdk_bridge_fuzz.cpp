// The bridge description the native side hands over (the activity's text), read by
// AndroidClass::build, then logged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSetup.h"
#include "platform/services/NativeInterop.h"
#include "sdk/AndroidClass.h"

namespace {

// Stands in for the activity; it carries no state, because the fuzzed text is answered by the
// interop's Call and not by this object.
class Activity : public platform::NativeObject {
  public:
    std::string ToString() const override { return "activity"; }
};

// A native side whose activity answers toString with the input.
class TextInterop : public platform::NativeInterop {
  public:
    std::string text;
    platform::NativeObjectPtr CurrentActivity() override { return std::make_shared<Activity>(); }
    // Throws instead of returning null, so a caller that looks up a static field takes its error
    // path.
    platform::NativeObjectPtr GetStaticObjectField(const std::string&,
                                                   const std::string&) override {
        throw platform::NativeError("no static fields here");
    }
    // The object and arguments are ignored and the method name alone decides: "toString" yields
    // the input, any other name a default-constructed value.
    platform::NativeValue Call(const platform::NativeObjectPtr&, const std::string& method,
                               const std::vector<platform::NativeValue>&,
                               platform::NativeType) override {
        if (method == "toString") return text;
        return {};
    }
    platform::NativeObjectPtr CreateProxy(const std::string&,
                                          std::shared_ptr<platform::NativeProxyHandler>) override {
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    TextInterop interop;
    // The text is copied into the interop, which must hold it before build asks the activity for
    // its description.
    interop.text.assign(fuzzsupport::AsText(data, size));
    (void)sdk::AndroidClass::build(interop);
    // Runs after build, so it logs what this input left behind.
    sdk::AndroidClass::Log();
    return 0;
}
