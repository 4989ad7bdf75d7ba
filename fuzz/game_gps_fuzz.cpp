// The stored save table's JSON text (the plain side of the "profile" entry).

#include <cstddef>
#include <cstdint>

#include "core/GameGPS.h"
#include "fuzz/support/FuzzSetup.h"
#include "platform/crypto/B64X.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    core::DataState out;
    if (core::GameGPS::FromJson(fuzzsupport::AsText(data, size), out)) {
        // What was read must write back out; in memory values are held scrambled.
        for (auto& item : out.items) item.Value = platform::B64X::Encode(item.Value);
        core::GameGPS::SetData(std::move(out));
        (void)core::GameGPS::ToJson();
        core::GameGPS::SetData({});
    }
    return 0;
}
